/*
 * Runs a private Firebird server for the tests, in a temporary root folder made of links to the
 * installed package plus its own firebird.conf and databases.conf, listening on loopback at a port
 * the system reported free. The constructor builds that folder and sets the test user's Srp
 * password through isql-fb with the embedded engine, then calls start, which waits until the port
 * accepts connections. pathOf turns a file into a connection string for that port, and shared
 * keeps one server per process. Every failure throws std::runtime_error through fail.
 */
#include "support/FirebirdServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Installed package paths; the constructor fails at once if the server program is absent.
const char* kServerProgram = "/usr/sbin/firebird";
const char* kLibraryFolder = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
const char* kSystemSecurity = "/var/lib/firebird/3.0/system/security3.fdb";

// Never returns, so callers can use it as the end of any failing branch.
[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(("private Firebird server: " + what).toStdString());
}

sockaddr_in loopback(int port)
{
    // Zeroed first so unused fields are clear; the port and address go in network byte order.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A port the system hands out as free, on the loopback address.
int freePort()
{
    // Binding to port 0 lets the system pick a free port, which getsockname then reads back.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        fail(QStringLiteral("no free port"));
    ::close(s);
    return ntohs(a.sin_port);
}

bool listening(int port)
{
    // A completed TCP connect is taken as proof that the server accepts clients; start uses it as
    // its readiness probe.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(port);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

void writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    // A file that cannot be opened or written throws rather than leaving the server half
    // configured.
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0) fail("cannot write " + path);
}

} // namespace

FirebirdServer::FirebirdServer()
{
    if (!QFileInfo::exists(QString::fromLatin1(kServerProgram)))
        fail(QStringLiteral("%1 is missing: install firebird3.0-server (scripts/install-deps.sh)")
                 .arg(QString::fromLatin1(kServerProgram)));
    if (!root_.isValid()) fail(QStringLiteral("no temporary folder"));
    const QString root = root_.path();
    // Everything of the package's root folder but the two configuration files.
    const QDir library(QString::fromLatin1(kLibraryFolder));
    // The two configuration files are skipped because they are written below with this server's
    // own port and security database.
    for (const QString& name : library.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (name == QLatin1String("firebird.conf") || name == QLatin1String("databases.conf"))
            continue;
        if (!QFile::link(library.filePath(name), root + u'/' + name)) fail("cannot link " + name);
    }
    // Chosen before firebird.conf is written, since that file carries it.
    port_ = freePort();
    const QString security = root + QStringLiteral("/security3.fdb");
    writeFile(root + QStringLiteral("/firebird.conf"),
              QStringLiteral("RemoteServicePort = %1\n"
                             "RemoteBindAddress = 127.0.0.1\n"
                             "ServerMode = Super\n"
                             "SecurityDatabase = %2\n"
                             "AuthServer = Srp, Legacy_Auth\n"
                             "AuthClient = Srp, Legacy_Auth\n"
                             "UserManager = Srp, Legacy_UserManager\n")
                  .arg(port_)
                  .arg(security));
    writeFile(root + QStringLiteral("/databases.conf"),
              QStringLiteral("security.db = %1\n").arg(security));
    // The package's security database is readable by root and the firebird
    // group only; anyone else starts from an empty one, which the Srp user
    // manager fills with its tables when the first user is made.
    const bool copied = QFile::copy(QString::fromLatin1(kSystemSecurity), security);
    // The copy is made writable by its owner so the engine can change the user record in it.
    if (copied) QFile::setPermissions(security, QFile::ReadOwner | QFile::WriteOwner);
    QDir().mkpath(root + QStringLiteral("/lock"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // FIREBIRD makes the engine read its configuration from the private root, and FIREBIRD_LOCK
    // keeps its lock files apart from any system server.
    env.insert(QStringLiteral("FIREBIRD"), root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root + QStringLiteral("/lock"));

    // The password, set through the embedded engine before the server owns
    // the security database.
    {
        QProcess isql;
        isql.setProcessEnvironment(env);
        QStringList arguments{QStringLiteral("-q"), QStringLiteral("-user"), user()};
        // With a copied database isql opens it directly; without one, the script first creates an
        // empty database.
        if (copied) arguments << security;
        isql.start(QStringLiteral("isql-fb"), arguments);
        if (!copied) isql.write(QStringLiteral("create database '%1';\n").arg(security).toUtf8());
        isql.write(QStringLiteral("create or alter user %1 password '%2' using plugin Srp;\n"
                                  "commit;\n")
                       .arg(user(), password())
                       .toUtf8());
        // Closing the input lets isql run the script to its end and exit; a nonzero exit or no end
        // within 30 s throws with isql's error text.
        isql.closeWriteChannel();
        if (!isql.waitForFinished(30000) || isql.exitCode() != 0)
            fail("isql-fb: " + QString::fromLocal8Bit(isql.readAllStandardError()));
    }

    process_.setProcessEnvironment(env);
    // The server's errors reach the test's own error output; its ordinary output is discarded.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    start();
}

void FirebirdServer::start()
{
    // Does nothing while the process runs, so stop followed by start restarts it.
    if (process_.state() != QProcess::NotRunning) return;
    process_.start(QString::fromLatin1(kServerProgram), {});
    if (!process_.waitForStarted(10000)) fail(QStringLiteral("the server did not start"));
    // Polls up to 200 times at 50 ms, about 10 s, and fails at once if the process ends meanwhile.
    for (int i = 0; i < 200 && !listening(port_); ++i) {
        if (process_.state() != QProcess::Running) fail(QStringLiteral("the server ended"));
        QThread::msleep(50);
    }
    if (!listening(port_)) fail(QStringLiteral("the server does not listen"));
}

void FirebirdServer::stop()
{
    if (process_.state() == QProcess::NotRunning) return;
    // Asks politely first; after 10 s without an end it is killed, and a process still running
    // after that throws.
    process_.terminate(); // SIGTERM to its own process id
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
    if (process_.state() != QProcess::NotRunning) fail(QStringLiteral("the server does not stop"));
}

FirebirdServer::~FirebirdServer()
{
    // Errors are swallowed because an exception leaving a destructor would end the program.
    try {
        stop();
    } catch (...) {
    }
}

QString FirebirdServer::pathOf(const QString& file) const
{
    // For example port 3051 and a relative file a.fdb in /tmp give localhost/3051:/tmp/a.fdb.
    return QStringLiteral("localhost/%1:%2").arg(port_).arg(QFileInfo(file).absoluteFilePath());
}

int FirebirdServer::closedPort()
{
    // Free a moment ago and not listened on by anyone since.
    return freePort();
}

FirebirdServer& FirebirdServer::shared()
{
    // Stopped while the application object still exists (its process
    // handling needs it), else when the program ends.
    static std::unique_ptr<FirebirdServer> server;
    // Created on first use; with an application object present it is reset by a post routine,
    // otherwise the static is destroyed when the program ends.
    if (!server) {
        server = std::make_unique<FirebirdServer>();
        if (QCoreApplication::instance()) qAddPostRoutine([] { server.reset(); });
    }
    return *server;
}

bool FirebirdServer::testsUseServer()
{
    // Only presence counts: the variable set, even to an empty value, selects the server.
    return qEnvironmentVariableIsSet("BRIMVALE_TEST_SERVER");
}
