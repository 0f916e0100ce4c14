// The command line of brimvale: "brimvale [CHEMIN]", "brimvale --help" and
// "brimvale --version". It is read before anything else, so the help and the
// version need neither a display nor the database library.
#pragma once

#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Action { Run, Help, Version, Refused };
    Action action = Action::Run;
    // The collection named for this run, as typed; empty for the one of the
    // settings.
    QString collection;
    // Why the line was refused, in French, without the usage.
    QString refusal;

    // The arguments after the program's name.
    static CommandLine parse(const QStringList& arguments);
    static CommandLine parse(int argc, char** argv);

    // Printed on standard output for --help, on standard error after a refusal.
    static QString usage();
    static QString version();

    // The status the program ends with when it does not run: 0 for the help
    // and the version, 2 for a refused line.
    int status() const { return action == Action::Refused ? 2 : 0; }
    // What the program prints for that end: the text and whether it goes to
    // standard error.
    QString text() const;
};
