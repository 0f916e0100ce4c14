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
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// One line from the terminal, not echoed; nullopt when there is no terminal.
std::optional<QString> askPassword(QTextStream& err, const QString& prompt)
{
    if (!isatty(STDIN_FILENO)) return std::nullopt;
    err << prompt << Qt::flush;
    termios old{};
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    quiet.c_lflag &= tcflag_t(~ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::string line;
    int c;
    while ((c = std::getchar()) != EOF && c != '\n')
        line.push_back(char(c));
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    err << Qt::endl;
    return QString::fromLocal8Bit(line);
}

} // namespace

int main(int argc, char** argv)
{
    // The sample pictures are drawn with Qt's painter, which needs fonts:
    // a platform without a screen is enough.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brimvale-mkdb"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Écrit une nouvelle collection de cocktails (base Firebird) : un fichier de cet "
        "ordinateur, ou une base sur un serveur Firebird (serveur:/chemin/COCKTAILS.GDB, "
        "serveur/3050:/chemin/COCKTAILS.GDB).\n"
        "Le mot de passe est lu, dans cet ordre, de --ask-password, de la variable "
        "d'environnement BRIMVALE_PASSWORD, puis de --password (visible des autres "
        "utilisateurs de l'ordinateur) ; pour un serveur sans aucun des trois, il est demandé "
        "sur le terminal."));
    parser.addHelpOption();
    QCommandLineOption sample(QStringLiteral("sample"),
                              QStringLiteral("Ajoute une collection d'exemple."));
    QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Utilisateur de la base."),
                            QStringLiteral("nom"), QStringLiteral("sysdba"));
    QCommandLineOption password(QStringLiteral("password"),
                                QStringLiteral("Mot de passe de la base (par défaut « vermouths » "
                                               "pour un fichier de cet ordinateur)."),
                                QStringLiteral("mot de passe"));
    QCommandLineOption askOption(QStringLiteral("ask-password"),
                                 QStringLiteral("Demande le mot de passe sur le terminal."));
    parser.addOption(sample);
    parser.addOption(user);
    parser.addOption(password);
    parser.addOption(askOption);
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QStringLiteral("Fichier ou base du serveur à écrire."));
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        err << parser.helpText();
        return 2;
    }
    const bool onServer = db::isServerPath(args.first());
    const QString path = onServer ? args.first() : QDir::current().absoluteFilePath(args.first());

    QString secret;
    const QString prompt = QStringLiteral("Mot de passe de %1 : ").arg(parser.value(user));
    if (parser.isSet(askOption)) {
        const auto typed = askPassword(err, prompt);
        if (!typed) {
            err << "brimvale-mkdb: --ask-password demande un terminal." << Qt::endl;
            return 2;
        }
        secret = *typed;
    } else if (qEnvironmentVariableIsSet("BRIMVALE_PASSWORD")) {
        secret = qEnvironmentVariable("BRIMVALE_PASSWORD");
    } else if (parser.isSet(password)) {
        secret = parser.value(password);
    } else if (!onServer) {
        secret = QStringLiteral("vermouths");
    } else if (const auto typed = askPassword(err, prompt)) {
        secret = *typed;
    } else {
        err << "brimvale-mkdb: aucun mot de passe pour le serveur : donnez-le dans "
               "BRIMVALE_PASSWORD ou avec --ask-password."
            << Qt::endl;
        return 2;
    }

    try {
        mkdb::createDatabase(path, parser.value(user), secret);
    } catch (const std::exception& e) {
        err << "brimvale-mkdb: " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    if (parser.isSet(sample)) {
        try {
            mkdb::writeCollection(path, parser.value(user), secret, mkdb::sampleCollection());
        } catch (const std::exception& e) {
            // a collection without its samples is not what was asked for
            try {
                mkdb::dropDatabase(path, parser.value(user), secret);
            } catch (...) {
            }
            err << "brimvale-mkdb: " << QString::fromUtf8(e.what()) << Qt::endl;
            return 1;
        }
    }
    out << (onServer ? path : QDir::toNativeSeparators(path)) << Qt::endl;
    return 0;
}
