// brimvale-recettes: recipes in and out of a collection, for scripts.
//   brimvale-recettes importer COLLECTION FICHIER... [--famille NOM] [--doublons copier|ignorer]
//   brimvale-recettes exporter COLLECTION DESTINATION --format json|html|rtf
//                              [--famille NOM | --cocktail NOM] [--texte ingredients|preparation]
// COLLECTION is a file of this machine or a database on a Firebird server
// ("host:/path/COCKTAILS.GDB"), as in Brimvale.ini. Exit statuses: 0 done,
// 1 failure (nothing imported), 2 bad usage.
#include "exchange/BrimvaleJson.h"
#include "exchange/Cards.h"
#include "exchange/Collection.h"
#include "exchange/Fetch.h"
#include "exchange/Sources.h"
#include "exchange/WebPages.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Client.h"
#include "toolkit/db/Error.h"
#include "toolkit/db/Transaction.h"
#include "toolkit/rtf/Rtf.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

// One stream is built on first use and shared by every caller; each message ends with Qt::endl,
// which also flushes it.
QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// The function returns kBadUsage so that each check in main can end with a single "return
// usage(...)".
int usage(const QString& why)
{
    err() << "brimvale-recettes: " << why << Qt::endl
          << "Essayez « brimvale-recettes --help »." << Qt::endl;
    return kBadUsage;
}

int failure(const QString& why)
{
    err() << "brimvale-recettes: " << why << Qt::endl;
    return kFailed;
}

// The text of a failure, with the collection's own words for the usual ones.
QString failureText(const std::exception& e, const QString& collection)
{
    // Only db::Error has these finer tests. They are tried in this order and the first that holds
    // picks the text; any other db::Error, or any other exception, shows its own what().
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) {
        if (d->collectionInUse())
            return QStringLiteral("la collection %1 est utilisée par un autre programme (Brimvale "
                                  "est-il ouvert ?) : fermez-le, puis recommencez.")
                .arg(collection);
        if (d->notADatabase())
            return QStringLiteral("%1 n'est pas une collection de cocktails.").arg(collection);
        if (d->databaseMissing())
            return QStringLiteral("la collection %1 n'existe pas.").arg(collection);
        if (d->serverUnreachable())
            return QStringLiteral("le serveur de la collection %1 ne répond pas.").arg(collection);
        if (d->loginRefused())
            return QStringLiteral("le serveur de la collection %1 a refusé l'utilisateur ou le mot "
                                  "de passe.")
                .arg(collection);
    }
    return QString::fromUtf8(e.what());
}

// One attachment and one transaction are opened in main and shared by import and export. Members
// are destroyed in reverse order of declaration, so the transaction goes before the attachment.
struct Connection {
    db::Attachment attachment;
    db::Transaction transaction;
};

QString collectionPath(const QString& argument)
{
    // A server path is kept verbatim, while a local path is made absolute against the current
    // directory.
    return db::isServerPath(argument) ? argument : QDir::current().absoluteFilePath(argument);
}

// Every file or address is read and the whole plan is built before anything is stored. A throw
// from reading, or from a card with no family, leaves the function before storeCards, so the
// transaction is never committed.
int importFiles(Connection& c, const QStringList& files, const QString& family,
                exchange::Duplicate duplicate)
{
    QList<exchange::ToStore> plan;
    for (const QString& file : files) {
        const QList<exchange::Found> found =
            exchange::isWebAddress(file) ? exchange::readAddress(file) : exchange::readFile(file);
        for (const exchange::Found& f : found) {
            exchange::ToStore t{f.card, duplicate};
            // A non-empty --famille replaces the family of every card, including cards that
            // already named their own.
            if (!family.isEmpty()) {
                t.card.family = family;
            } else if (f.fromRecipe) {
                // the category names an existing family, whatever its case
                if (const auto match = exchange::matchingFamily(
                        exchange::families(c.attachment, c.transaction), f.category))
                    t.card.family = *match;
            }
            // One card without a family stops the whole import, including files that were already
            // read.
            if (t.card.family.isEmpty())
                throw exchange::Error(QStringLiteral("la recette « %1 » (%2) ne dit pas sa "
                                                     "famille : choisissez-en une avec --famille.")
                                          .arg(f.card.name, f.source));
            // A picture problem is only a warning, and the card is still stored.
            if (!f.pictureProblem.isEmpty())
                err() << "brimvale-recettes: " << f.card.name << " : " << f.pictureProblem
                      << " Le cocktail est importé sans image." << Qt::endl;
            plan << t;
        }
    }
    // Cards are stored and committed before the report is printed, so each printed line describes
    // something already in the collection.
    const exchange::StoreReport report = exchange::storeCards(c.attachment, c.transaction, plan);
    c.transaction.commit();
    for (const QString& name : report.families)
        out() << "Famille créée : " << name << Qt::endl;
    for (const QString& name : report.renamed)
        out() << "Déjà présent, importé sous le nom : " << name << Qt::endl;
    for (const QString& name : report.skipped)
        out() << "Déjà présent, non importé : " << name << Qt::endl;
    // Counts of 0 and 1 both take the French singular, as in "0 cocktail importé".
    out() << (report.stored <= 1 ? QStringLiteral("%1 cocktail importé.").arg(report.stored)
                                 : QStringLiteral("%1 cocktails importés.").arg(report.stored))
          << Qt::endl;
    return kDone;
}

int exportCards(Connection& c, const QString& destination, const QString& format,
                const QString& family, const QString& cocktail, const QString& text)
{
    exchange::Selection selection;
    // The family is resolved first so that a --cocktail lookup is limited to that family when one
    // is named.
    if (!family.isEmpty()) {
        selection.family = exchange::familyKey(c.attachment, c.transaction, family);
        // A missing family or cocktail gives status 1 before any file is opened.
        if (!selection.family)
            return failure(QStringLiteral("la collection n'a pas de famille « %1 ».").arg(family));
    }
    if (!cocktail.isEmpty()) {
        selection.cocktail =
            exchange::cocktailKey(c.attachment, c.transaction, cocktail, selection.family);
        if (!selection.cocktail)
            return failure(
                QStringLiteral("la collection n'a pas de cocktail « %1 »%2.")
                    .arg(cocktail, family.isEmpty()
                                       ? QString()
                                       : QStringLiteral(" dans la famille « %1 »").arg(family)));
    }
    int count = 0;
    if (format == QLatin1String("json")) {
        // QSaveFile writes to a temporary file and replaces the destination only at commit(), so a
        // failure or exception partway leaves an existing destination unchanged.
        QSaveFile file(destination);
        if (!file.open(QIODevice::WriteOnly))
            return failure(QStringLiteral("le fichier %1 ne peut pas être écrit : %2")
                               .arg(destination, file.errorString()));
        // The quality and difficulty texts are read once, before the walk over the cards, and
        // handed to the writer.
        exchange::JsonWriter writer(file, exchange::qualityTexts(c.attachment, c.transaction),
                                    exchange::difficultyTexts(c.attachment, c.transaction));
        exchange::forEachCard(c.attachment, c.transaction, selection,
                              [&](const exchange::Card& card) { writer.add(card); });
        writer.finish();
        if (!file.commit())
            return failure(QStringLiteral("le fichier %1 ne peut pas être écrit : %2")
                               .arg(destination, file.errorString()));
        count = writer.count();
    } else if (format == QLatin1String("html")) {
        // The HTML writer is given the destination itself (a folder of pages, per the help text)
        // rather than a save file.
        exchange::WebPagesWriter writer(destination,
                                        exchange::qualityTexts(c.attachment, c.transaction),
                                        exchange::difficultyTexts(c.attachment, c.transaction));
        exchange::forEachCard(c.attachment, c.transaction, selection,
                              [&](const exchange::Card& card) { writer.add(card); });
        writer.finish();
        count = writer.count();
    } else {
        QByteArray rtf;
        // Each selected card replaces the previous RTF and raises count, so count tells how many
        // cards matched.
        exchange::forEachCard(c.attachment, c.transaction, selection,
                              [&](const exchange::Card& card) {
                                  ++count;
                                  // Any text other than "ingredients" exports the preparation;
                                  // main has already limited the value to those two words, with
                                  // "preparation" as the default.
                                  if (text == QLatin1String("ingredients"))
                                      rtf = exchange::bodyRtf(card.ingredients);
                                  else
                                      rtf = exchange::bodyRtf(card.preparation);
                              });
        // The RTF file is written only when exactly one card matched; with none, count stays 0 and
        // the message reports 0.
        if (count == 1) {
            QSaveFile file(destination);
            if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size() || !file.commit())
                return failure(QStringLiteral("le fichier %1 ne peut pas être écrit : %2")
                                   .arg(destination, file.errorString()));
        }
    }
    // The transaction is committed only after the output was written, and it is reached only when
    // no failure returned earlier.
    c.transaction.commit();
    out() << (count <= 1
                  ? QStringLiteral("%1 cocktail exporté vers %2.").arg(count).arg(destination)
                  : QStringLiteral("%1 cocktails exportés vers %2.").arg(count).arg(destination))
          << Qt::endl;
    return kDone;
}

} // namespace

int main(int argc, char** argv)
{
    // Rich text is laid out with Qt's fonts: a platform without a screen is enough.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable is set before the application object is built, since that is when Qt
    // picks its platform.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brimvale-recettes"));
    QGuiApplication::setApplicationVersion(QStringLiteral(BRIMVALE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Importe des recettes dans une collection de cocktails, ou exporte une collection, une "
        "famille ou un cocktail.\n\n"
        "  brimvale-recettes importer COLLECTION FICHIER...\n"
        "      importe des pages web enregistrées (.html), des fichiers .json de recettes "
        "schema.org, des fichiers exportés par Brimvale, ou des adresses https.\n"
        "  brimvale-recettes exporter COLLECTION DESTINATION --format json|html|rtf\n"
        "      json : un fichier Brimvale (tout ce que tient chaque cocktail) ;\n"
        "      html : un dossier de pages web, une par cocktail, et index.html ;\n"
        "      rtf : le texte d'un cocktail (--cocktail), pour un traitement de texte.\n\n"
        "COLLECTION est un fichier de collection (COCKTAILS.GDB) ou une base sur un serveur "
        "Firebird (serveur:/chemin/COCKTAILS.GDB), comme dans Brimvale.ini. Le mot de passe est "
        "lu de la variable d'environnement BRIMVALE_PASSWORD, puis de --password.\n"
        "Codes de retour : 0 fait, 1 échec (rien n'est importé), 2 mauvaise utilisation."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption family(QStringLiteral("famille"),
                                    QStringLiteral("Importer dans cette famille, ou n'exporter "
                                                   "qu'elle."),
                                    QStringLiteral("nom"));
    const QCommandLineOption cocktail(QStringLiteral("cocktail"),
                                      QStringLiteral("N'exporter que ce cocktail."),
                                      QStringLiteral("nom"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("Format de l'export : json, html ou rtf."),
                                    QStringLiteral("format"));
    const QCommandLineOption text(QStringLiteral("texte"),
                                  QStringLiteral("Texte exporté en RTF : ingredients ou "
                                                 "preparation (par défaut)."),
                                  QStringLiteral("texte"), QStringLiteral("preparation"));
    const QCommandLineOption duplicates(
        QStringLiteral("doublons"),
        QStringLiteral("Cocktail dont le nom est déjà dans sa famille : copier (importé sous le "
                       "nom « Nom (2) », par défaut) ou ignorer."),
        QStringLiteral("choix"), QStringLiteral("copier"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Utilisateur de la base."),
                                  QStringLiteral("nom"), QStringLiteral("sysdba"));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("Mot de passe de la base (par défaut « "
                                                     "vermouths »)."),
                                      QStringLiteral("mot de passe"));
    parser.addOptions({family, cocktail, format, text, duplicates, user, password});
    parser.addPositionalArgument(QStringLiteral("commande"),
                                 QStringLiteral("importer ou exporter."));
    parser.addPositionalArgument(QStringLiteral("COLLECTION"),
                                 QStringLiteral("Fichier de la collection, ou base d'un serveur."));
    parser.addPositionalArgument(
        QStringLiteral("FICHIER|DESTINATION"),
        QStringLiteral("Fichiers à importer, ou destination de l'export."));

    // parse() is used instead of process() so that a bad line is reported through usage() with
    // status 2.
    if (!parser.parse(app.arguments())) return usage(parser.errorText());
    // process() is called here only for --help-all and --version, which it prints before ending
    // the program.
    if (parser.isSet(QStringLiteral("help-all")) || parser.isSet(QStringLiteral("version")))
        parser.process(app); // shows them and ends with status 0
    // --help is printed here to standard output, with status 0.
    if (parser.isSet(QStringLiteral("help"))) {
        out() << parser.helpText();
        return kDone;
    }
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return usage(QStringLiteral("une commande est attendue : importer ou exporter."));
    const QString command = args.first();
    if (command != QLatin1String("importer") && command != QLatin1String("exporter"))
        return usage(
            QStringLiteral("commande inconnue « %1 » : importer ou exporter.").arg(command));
    const bool importing = command == QLatin1String("importer");
    // A command needs at least a command word, a collection and one more argument: files for
    // import, the destination for export.
    if (args.size() < 3)
        return usage(importing
                         ? QStringLiteral("importer attend une collection et au moins un fichier.")
                         : QStringLiteral("exporter attend une collection et une destination."));

    exchange::Duplicate duplicate = exchange::Duplicate::Copy;
    QString exportFormat;
    if (importing) {
        // Options that belong to the other command are refused rather than silently ignored.
        if (parser.isSet(format) || parser.isSet(cocktail) || parser.isSet(text))
            return usage(
                QStringLiteral("--format, --cocktail et --texte ne servent qu'à exporter."));
        const QString d = parser.value(duplicates);
        if (d == QLatin1String("ignorer"))
            duplicate = exchange::Duplicate::Skip;
        else if (d != QLatin1String("copier"))
            return usage(QStringLiteral("--doublons attend copier ou ignorer, pas « %1 ».").arg(d));
    } else {
        if (args.size() != 3)
            return usage(QStringLiteral("exporter attend une seule destination."));
        // isSet() is true only when the user typed the option, so the default value "copier" does
        // not trip this check.
        if (parser.isSet(duplicates))
            return usage(QStringLiteral("--doublons ne sert qu'à importer."));
        if (!parser.isSet(format))
            return usage(QStringLiteral("exporter demande --format json, html ou rtf."));
        exportFormat = parser.value(format);
        if (exportFormat != QLatin1String("json") && exportFormat != QLatin1String("html") &&
            exportFormat != QLatin1String("rtf"))
            return usage(
                QStringLiteral("format inconnu « %1 » : json, html ou rtf.").arg(exportFormat));
        // RTF carries a single cocktail's text, so --cocktail is required with it; --famille may
        // still narrow the lookup.
        if (exportFormat == QLatin1String("rtf") && !parser.isSet(cocktail))
            return usage(QStringLiteral("le format rtf exporte le texte d'un seul cocktail : "
                                        "nommez-le avec --cocktail."));
        // The text value defaults to "preparation" and is checked even when the format is not rtf.
        const QString t = parser.value(text);
        if (t != QLatin1String("ingredients") && t != QLatin1String("preparation"))
            return usage(
                QStringLiteral("--texte attend ingredients ou preparation, pas « %1 ».").arg(t));
    }

    const QString collection = collectionPath(args[1]);
    // Password sources are tried in this order: BRIMVALE_PASSWORD, then --password, then the
    // built-in default. Unlike brimvale-mkdb, this program never prompts on the terminal.
    const QString secret = qEnvironmentVariableIsSet("BRIMVALE_PASSWORD")
                               ? qEnvironmentVariable("BRIMVALE_PASSWORD")
                           : parser.isSet(password) ? parser.value(password)
                                                    : QStringLiteral("vermouths");
    // A local collection must be an existing file before any connection is tried, which gives the
    // plain "does not exist" message. Server paths are checked only by connecting.
    if (!db::isServerPath(collection) && !QFileInfo(collection).isFile())
        return failure(QStringLiteral("la collection %1 n'existe pas.")
                           .arg(QDir::toNativeSeparators(collection)));
    try {
        Connection c;
        c.attachment.connect(collection, parser.value(user), secret);
        // The transaction can start only on an attachment that is already connected, so these two
        // calls must run in this order.
        c.transaction.start(c.attachment);
        // Both commands return from inside the try block, so any exception they throw is caught
        // below and gives status 1.
        if (importing)
            return importFiles(c, args.mid(2), parser.value(family).trimmed(), duplicate);
        return exportCards(c, args[2], exportFormat, parser.value(family).trimmed(),
                           parser.value(cocktail).trimmed(), parser.value(text));
    } catch (const std::exception& e) {
        // Local paths in the message use native separators; server paths are left unchanged by
        // that call.
        return failure(failureText(e, QDir::toNativeSeparators(collection)));
    }
}
