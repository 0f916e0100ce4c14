// The three settings of the program, read from Brimvale.ini beside the
// executable. The program never writes the file, so the password it holds is
// never written back; it is not shown or logged either.
#pragma once

#include <QString>

struct Settings {
    QString userName;
    QString password;
    QString webSite; // empty when the user has set none

    // Reads the file; an entry that is missing or empty keeps its default
    // (user "sysdba", password "vermouths", no web site). A missing or
    // unreadable file gives the defaults.
    static Settings load(const QString& iniPath);
    static Settings defaults();
};
