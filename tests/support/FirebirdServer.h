// A private Firebird 3 server for the tests: the Debian package's server
// program, run as a process of the current user with a root folder of its
// own (configuration with a free port on the loopback address, its own
// security database whose SYSDBA password is set beforehand through the
// embedded engine, its own lock folder). Stopped, by its process id, when
// the object goes. Never the system's service.
#pragma once

#include <memory>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class FirebirdServer {
public:
    // Starts the server; throws std::runtime_error with what went wrong.
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    int port() const { return port_; }

    // Stops the server (its process, by its id), as a machine that goes away
    // would for its clients; start() runs it again on the same port, with
    // the same databases. Both throw std::runtime_error when they fail.
    void stop();
    void start();
    // The server's path of a local file, as a client writes it.
    QString pathOf(const QString& file) const;
    // A port where nothing listens (for a server that does not answer).
    static int closedPort();

    static QString user() { return QStringLiteral("SYSDBA"); }
    static QString password() { return QStringLiteral("vermouths"); }

    // One server for the whole test program, started the first time it is
    // asked for and stopped when the program ends.
    static FirebirdServer& shared();

    // Whether the data-module tests of this run go through the server
    // (BRIMVALE_TEST_SERVER set in the environment).
    static bool testsUseServer();

private:
    QTemporaryDir root_;
    QProcess process_;
    int port_ = 0;
};
