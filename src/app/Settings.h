// The settings of the program, read from Brimvale.ini beside the executable
// (or in the user's configuration folder, once installed). The program never
// writes the file, so the password it holds is never written back; it is not
// shown or logged either.
#pragma once

#include <QString>

struct Settings {
    QString userName;
    QString password;
    QString webSite; // empty when the user has set none
    // The collection: empty for the local file the program finds by itself;
    // else a file of this machine (a relative path is taken from the
    // settings file's folder) or a database on a server as Firebird writes
    // it ("host:/path/COCKTAILS.GDB", "host/3051:/path/COCKTAILS.GDB").
    QString collection;
    // Whether the file gave a password. A collection on a server without one
    // asks for it at start.
    bool passwordGiven = false;
    // The collection was named on the command line: a file of this machine
    // that is not there yet is offered to be created, as at a first start.
    bool collectionNamed = false;

    bool onServer() const;

    // Reads the file; an entry that is missing or empty keeps its default
    // (user "sysdba", password "vermouths", no web site, the local
    // collection). A missing or unreadable file gives the defaults.
    static Settings load(const QString& iniPath);
    static Settings defaults();

    // The collection named for this run, in place of the file's: a path of
    // this machine is taken from `workingFolder` when it is relative; a
    // server's path is kept as typed. User and password stay the file's.
    void nameCollection(const QString& path, const QString& workingFolder);
};
