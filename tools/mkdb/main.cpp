// brimvale-mkdb [--sample] [--user NAME] [--password P | --ask-password] PATH:
// writes a new collection, as a file of this machine or on a Firebird server
// ("host:/path/COCKTAILS.GDB", "host/3051:/path/COCKTAILS.GDB").
//
// A command line is visible to every user of the machine, so the password of
// a server is better not given there: BRIMVALE_PASSWORD in the environment,
// or --ask-password (asked on the terminal, not echoed), are read first.
#include "SampleCollection.h"
#include "SampleWriter.h"
#include "Schema.h"

#include "toolkit/db/Client.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// One line from the terminal, not echoed; nullopt when there is no terminal.
std::optional<QString> askPassword(QTextStream& err, const QString& prompt)
{
    // Without a terminal on standard input there is nothing to hide the typing on, so the caller
    // decides what happens: --ask-password then ends with status 2, and so does a server path that
    // has no other source for its password.
    if (!isatty(STDIN_FILENO)) return std::nullopt;
    // The prompt goes to standard error, so standard output carries nothing but the path of the
    // written collection.
    err << prompt << Qt::flush;
    termios old{};
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    // Only ECHO is cleared and canonical mode stays on, so input still arrives a line at a time
    // and the loop below stops at the Enter the user types.
    quiet.c_lflag &= tcflag_t(~ECHO);
    // TCSAFLUSH discards anything typed before the prompt appeared, so keys pressed earlier do not
    // become the start of the password.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::string line;
    int c;
    // The loop reads bytes up to a newline or end of input and drops the newline. At end of input
    // it returns whatever was typed so far, which may be an empty password.
    while ((c = std::getchar()) != EOF && c != '\n')
        line.push_back(char(c));
    // Echo is restored right after the loop, before any return, so the terminal is never left
    // silent.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    // The user's Enter was not echoed, so this newline moves the terminal past the prompt line.
    err << Qt::endl;
    return QString::fromLocal8Bit(line);
}

// The command line, read before anything else: the help needs no display.
struct Options {
    bool help = false;
    bool version = false;
    bool sample = false;
    bool askPassword = false;
    // This user is used when --user is absent; the same name appears in the password prompt.
    QString user = QStringLiteral("sysdba");
    // The password is nullopt when --password is absent. "--password=" instead gives a set, empty
    // password, and that empty password still wins over the default for a local file.
    std::optional<QString> password;
    // Every non-option argument is gathered here; main refuses the line unless there is exactly
    // one.
    QStringList paths;
    QString refusal; // French; empty when the line is right
};

Options parse(int argc, char** argv)
{
    Options o;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QFile::decodeName(argv[i]);
        // A lone "-" or any argument not starting with '-' counts as a path. After "--" every
        // argument does, so a path such as "-x.gdb" can be given as "-- -x.gdb".
        if (optionsEnded || argument.size() < 2 || !argument.startsWith(u'-')) {
            o.paths << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // "--user NOM" or "--user=NOM"
        const qsizetype eq = argument.indexOf(u'=');
        // The name is the text before the first '='. For example, "--user=ann" gives the name
        // "--user" and the value "ann". "--user ann" instead takes the next argument, and
        // advancing i stops that argument from being read again as a path.
        const QString name = eq < 0 ? argument : argument.left(eq);
        // The value comes from after '=' or from the next argument. When the option is the last
        // argument it has no value, so this sets the refusal and returns nullopt.
        auto value = [&]() -> std::optional<QString> {
            if (eq >= 0) return argument.mid(eq + 1);
            if (i + 1 < argc) return QFile::decodeName(argv[++i]);
            o.refusal = QStringLiteral("l'option « %1 » demande une valeur.").arg(name);
            return std::nullopt;
        };
        // Flags take no "=value". "--sample=1", for instance, matches no branch because eq is not
        // negative, and it is refused as an unknown option.
        if (eq < 0 && (name == QLatin1String("-h") || name == QLatin1String("--help") ||
                       name == QLatin1String("--help-all"))) {
            o.help = true;
        } else if (eq < 0 && name == QLatin1String("--version")) {
            o.version = true;
        } else if (eq < 0 && name == QLatin1String("--sample")) {
            o.sample = true;
        } else if (eq < 0 && name == QLatin1String("--ask-password")) {
            o.askPassword = true;
        } else if (name == QLatin1String("--user")) {
            const auto v = value();
            // Parsing stops at the first refusal, and the arguments after it are never read.
            if (!v) return o;
            o.user = *v;
            // A user made only of spaces is refused, but a non-empty name is kept untrimmed.
            if (o.user.trimmed().isEmpty()) {
                o.refusal = QStringLiteral("le nom de l'utilisateur est vide.");
                return o;
            }
        } else if (name == QLatin1String("--password")) {
            const auto v = value();
            if (!v) return o;
            o.password = *v;
        } else {
            o.refusal = QStringLiteral("option inconnue « %1 ».").arg(argument);
            return o;
        }
    }
    return o;
}

QString usage()
{
    return QStringLiteral(
        "Utilisation : brimvale-mkdb [OPTION]... CHEMIN\n"
        "Écrit une nouvelle collection de cocktails (base Firebird) : un fichier de cet\n"
        "ordinateur, ou une base sur un serveur Firebird (serveur:/chemin/COCKTAILS.GDB,\n"
        "serveur/3051:/chemin/COCKTAILS.GDB). Un fichier existant n'est jamais remplacé.\n"
        "\n"
        "Arguments :\n"
        "  CHEMIN                      le fichier ou la base du serveur à écrire.\n"
        "\n"
        "Options :\n"
        "  --sample                    ajoute la collection d'exemple.\n"
        "  --user <nom>                utilisateur de la base (par défaut sysdba).\n"
        "  --password <mot de passe>   mot de passe de la base (par défaut « vermouths »\n"
        "                              pour un fichier de cet ordinateur) ; visible des\n"
        "                              autres utilisateurs de l'ordinateur.\n"
        "  --ask-password              demande le mot de passe sur le terminal, sans\n"
        "                              l'afficher.\n"
        "  -h, --help, --help-all      affiche cette aide et s'arrête.\n"
        "  --version                   affiche le nom et la version du programme et\n"
        "                              s'arrête.\n"
        "\n"
        "Le mot de passe est lu, dans cet ordre, de --ask-password, de la variable\n"
        "d'environnement BRIMVALE_PASSWORD, puis de --password ; pour un serveur sans\n"
        "aucun des trois, il est demandé sur le terminal.\n"
        "\n"
        "Codes de retour :\n"
        "  0  la collection est écrite (son chemin complet est affiché), ou l'aide ou la\n"
        "     version est affichée ;\n"
        "  1  la collection n'a pas pu être écrite ; rien n'en reste ;\n"
        "  2  ligne de commande incorrecte, ou aucun mot de passe n'a pu être lu.\n");
}

// Writes UTF-8 text, as the rest of the program's output.
void print(std::FILE* to, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    // The refusal is checked first, so a bad argument anywhere on the line wins even over --help.
    if (!options.refusal.isEmpty()) {
        print(stderr,
              QStringLiteral("brimvale-mkdb : ") + options.refusal + u'\n' + u'\n' + usage());
        return 2;
    }
    if (options.help || options.version) {
        // When both --help and --version are given, only the help is printed.
        print(stdout, options.help
                          ? usage()
                          : QStringLiteral("brimvale-mkdb (Brimvale) " BRIMVALE_VERSION "\n"));
        // The flush result decides the status, so a failed write of the help or version to
        // standard output gives status 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (options.paths.size() != 1) {
        print(stderr, QStringLiteral("brimvale-mkdb : %1\n\n")
                              .arg(options.paths.isEmpty()
                                       ? QStringLiteral("aucune collection à écrire n'est nommée.")
                                       : QStringLiteral("une seule collection à la fois.")) +
                          usage());
        return 2;
    }

    // The sample pictures are drawn with Qt's painter, which needs fonts:
    // a platform without a screen is enough. Qt sees the program's name
    // alone: the path is not an option of its own, whatever it looks like.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    db::provideRuntimeFolder();
    // QGuiApplication keeps a reference to its argc, so qtArgc must stay alive as long as app; as
    // a local of main it does.
    QGuiApplication app(qtArgc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brimvale-mkdb"));

    QTextStream err(stderr);
    QTextStream out(stdout);
    const QStringList args = options.paths;
    // A server path is passed on exactly as typed. A local path is made absolute against the
    // current directory, so both the database library and the final output get a full path.
    const bool onServer = db::isServerPath(args.first());
    const QString path = onServer ? args.first() : QDir::current().absoluteFilePath(args.first());

    QString secret;
    const QString prompt = QStringLiteral("Mot de passe de %1 : ").arg(options.user);
    // Password sources are tried in a fixed order: --ask-password, then BRIMVALE_PASSWORD, then
    // --password, then the local default, and last a prompt for a server.
    if (options.askPassword) {
        const auto typed = askPassword(err, prompt);
        if (!typed) {
            err << "brimvale-mkdb : --ask-password demande un terminal." << Qt::endl;
            return 2;
        }
        secret = *typed;
    } else if (qEnvironmentVariableIsSet("BRIMVALE_PASSWORD")) {
        secret = qEnvironmentVariable("BRIMVALE_PASSWORD");
    } else if (options.password) {
        secret = *options.password;
    } else if (!onServer) {
        secret = QStringLiteral("vermouths");
    } else if (const auto typed = askPassword(err, prompt)) {
        secret = *typed;
    } else {
        err << "brimvale-mkdb : aucun mot de passe pour le serveur : donnez-le dans "
               "BRIMVALE_PASSWORD ou avec --ask-password."
            << Qt::endl;
        return 2;
    }

    try {
        // If creation fails the run returns 1 at once, and dropDatabase is not called on this
        // path.
        mkdb::createDatabase(path, options.user, secret);
    } catch (const std::exception& e) {
        err << "brimvale-mkdb : " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    if (options.sample) {
        try {
            mkdb::writeCollection(path, options.user, secret, mkdb::sampleCollection());
        } catch (const std::exception& e) {
            // a collection without its samples is not what was asked for
            try {
                // Errors from the drop are swallowed, so the message shown is still the failure of
                // writing the samples.
                mkdb::dropDatabase(path, options.user, secret);
            } catch (...) {
            }
            err << "brimvale-mkdb : " << QString::fromUtf8(e.what()) << Qt::endl;
            return 1;
        }
    }
    // The full path is printed only after everything succeeded: a server path as given, a local
    // one with native separators.
    out << (onServer ? path : QDir::toNativeSeparators(path)) << Qt::endl;
    return 0;
}
