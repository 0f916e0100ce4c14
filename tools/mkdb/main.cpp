// brimvale-mkdb [--sample] PATH: writes a new collection file.
#include "SampleCollection.h"
#include "SampleWriter.h"
#include "Schema.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <exception>

int main(int argc, char** argv)
{
    // The sample pictures are drawn with Qt's painter, which needs fonts:
    // a platform without a screen is enough.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brimvale-mkdb"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Écrit un nouveau fichier de collection de cocktails (base Firebird)."));
    parser.addHelpOption();
    QCommandLineOption sample(QStringLiteral("sample"),
                              QStringLiteral("Ajoute une collection d'exemple."));
    QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Utilisateur de la base."),
                            QStringLiteral("nom"), QStringLiteral("sysdba"));
    QCommandLineOption password(QStringLiteral("password"),
                                QStringLiteral("Mot de passe de la base."),
                                QStringLiteral("mot de passe"), QStringLiteral("vermouths"));
    parser.addOption(sample);
    parser.addOption(user);
    parser.addOption(password);
    parser.addPositionalArgument(QStringLiteral("PATH"), QStringLiteral("Fichier à écrire."));
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        err << parser.helpText();
        return 2;
    }
    const QString path = QDir::current().absoluteFilePath(args.first());
    try {
        mkdb::createDatabase(path, parser.value(user), parser.value(password));
    } catch (const std::exception& e) {
        err << "brimvale-mkdb: " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    if (parser.isSet(sample)) {
        try {
            mkdb::writeCollection(path, parser.value(user), parser.value(password),
                                  mkdb::sampleCollection());
        } catch (const std::exception& e) {
            // a file without its collection is not what was asked for
            QFile::remove(path);
            err << "brimvale-mkdb: " << QString::fromUtf8(e.what()) << Qt::endl;
            return 1;
        }
    }
    out << QDir::toNativeSeparators(path) << Qt::endl;
    return 0;
}
