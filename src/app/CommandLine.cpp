/*
 * Turns the program's arguments into one CommandLine: what to do (run, help, version or refusal)
 * and at most one collection path. Options are read until a first "--", and every argument after
 * it is a path. An unknown option refuses the line at once, before the paths are counted. usage(),
 * version() and text() give what is printed when the program does not run.
 */
#include "app/CommandLine.h"

#include <QFile>

#ifndef BRIMVALE_VERSION
#error "BRIMVALE_VERSION is set by the build"
#endif

CommandLine CommandLine::parse(int argc, char** argv)
{
    // argv[0], the program's name, is skipped. decodeName turns each argument from the local 8-bit
    // encoding into a QString.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return parse(arguments);
}

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine line;
    QStringList paths;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        // Only the first "--" ends the options; a later one is kept as a path.
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument.startsWith(u'-')) {
            if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
                // the first of --help and --version wins, as in most programs
                if (line.action == Action::Run) line.action = Action::Help;
            } else if (argument == QLatin1String("--version")) {
                if (line.action == Action::Run) line.action = Action::Version;
            } else {
                // The refusal comes before any path check. For example, "brimvale a b --x" names
                // the unknown option, not the two paths.
                line.action = Action::Refused;
                line.refusal = QStringLiteral("option inconnue « %1 ».").arg(argument);
                return line;
            }
        } else {
            paths << argument;
        }
    }
    // Only the first two paths are named: "a b c" is refused with « a » and « b ».
    if (paths.size() > 1) {
        line.action = Action::Refused;
        line.refusal = QStringLiteral("une seule collection à la fois (« %1 » et « %2 »).")
                           .arg(paths.at(0), paths.at(1));
        return line;
    }
    // A path of blanks only, such as " ", is refused. A path with blanks around its text is kept
    // untrimmed, as typed.
    if (!paths.isEmpty() && paths.first().trimmed().isEmpty()) {
        line.action = Action::Refused;
        line.refusal = QStringLiteral("le chemin de la collection est vide.");
        return line;
    }
    if (!paths.isEmpty()) line.collection = paths.first();
    return line;
}

QString CommandLine::usage()
{
    return QStringLiteral(
        "Utilisation : brimvale [CHEMIN]\n"
        "       brimvale (-h | --help | --version)\n"
        "Tient une collection personnelle de recettes de cocktails.\n"
        "\n"
        "Arguments :\n"
        "  CHEMIN         la collection à ouvrir pour cette séance, à la place de celle\n"
        "                 des réglages : un fichier de cet ordinateur (chemin absolu, ou\n"
        "                 relatif au dossier courant) ou une base sur un serveur\n"
        "                 Firebird (serveur:/chemin/COCKTAILS.GDB,\n"
        "                 serveur/3051:/chemin/COCKTAILS.GDB). Un fichier qui n'existe\n"
        "                 pas encore, dans un dossier qui existe, peut être créé.\n"
        "\n"
        "Options :\n"
        "  -h, --help     affiche cette aide et s'arrête.\n"
        "  --version      affiche le nom et la version du programme et s'arrête.\n"
        "\n"
        "Codes de retour :\n"
        "  0  fin normale de la séance, ou aide ou version affichée ;\n"
        "  1  la collection n'a pas pu être ouverte, ou la fin de la séance a échoué ;\n"
        "  2  ligne de commande incorrecte.\n");
}

QString CommandLine::version()
{
    return QStringLiteral("Brimvale " BRIMVALE_VERSION "\n");
}

QString CommandLine::text() const
{
    switch (action) {
    case Action::Help:
        return usage();
    case Action::Version:
        return version();
    case Action::Refused:
        return QStringLiteral("brimvale : ") + refusal + QStringLiteral("\n\n") + usage();
    case Action::Run:
        break;
    }
    // Action::Run prints nothing.
    return {};
}
