// Pages fetched over https from a small server of the test's own (TLS with
// a certificate the fetch is told to trust): the recipe and its picture from
// the page's own host, redirections, and the refusals (http, another host's
// picture, too large, an HTTP error, an untrusted certificate, no answer).
#include "exchange/Sources.h"

#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QtTest>

using namespace exchange;

namespace {

// Reads a fixture from PAGES_DIR. A missing or unreadable file gives an empty array instead of an
// error, so a wrong name only shows up later as a failed comparison.
QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(PAGES_DIR "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One canned reply for a path. When location is non-empty it becomes a Location header. silent
// makes the server read the request and then write nothing, so the client waits until its own
// timeout.
struct Response {
    int status = 200;
    QByteArray type;
    QByteArray body;
    QByteArray location;
    bool silent = false; // never answers
};

// Builds a Response by position so that each route in initTestCase fits on one line. By default
// there is no Location header and the route answers.
Response answer(int status, const QByteArray& type, const QByteArray& body,
                const QByteArray& location = {}, bool silent = false)
{
    return Response{status, type, body, location, silent};
}

// Answers GET requests from a table of paths; one request per connection.
class HttpsServer : public QObject {
public:
    // Sets up TLS with the localhost certificate and key from TLS_DIR. Peer verification is off
    // because clients present no certificate. The server then listens on the loopback address on a
    // port the system picks, and address() reads that port back.
    HttpsServer()
    {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificate(certificate());
        QFile key(QStringLiteral(TLS_DIR "/localhost.key"));
        key.open(QIODevice::ReadOnly);
        ssl.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
        ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
        server_.setSslConfiguration(ssl);
        // Takes every pending connection each time the signal fires, because several may queue up
        // before the slot runs.
        connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                serve(s);
        });
        server_.listen(QHostAddress::LocalHost);
    }
    // Static so that trusting() can hand the same certificate to the fetch as an extra trusted one
    // without needing a server instance.
    static QSslCertificate certificate()
    {
        QFile f(QStringLiteral(TLS_DIR "/localhost.crt"));
        f.open(QIODevice::ReadOnly);
        return QSslCertificate(f.readAll());
    }
    QString address(const QString& path) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    // Keyed by the raw path exactly as it appears after the method in the request line.
    QMap<QByteArray, Response> routes;
    // Every requested path in arrival order, including ones that fall through to 404 or stay
    // silent.
    QStringList asked;

private:
    // The buffer is shared through a shared_ptr because readyRead can deliver the header in
    // pieces. Nothing is answered until the blank line that ends the header has arrived.
    void serve(QTcpSocket* socket)
    {
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n")) return;
            // The request line "GET /a/b HTTP/1.1", split on spaces, gives "/a/b" at index 1.
            // value(1) yields an empty path for a malformed line instead of reading out of range.
            const QByteArray path = request->split(' ').value(1);
            asked << QString::fromLatin1(path);
            // Unknown paths get a 404 with a short text body, which the "not found" row of refused
            // relies on.
            const Response r = routes.value(path, answer(404, "text/plain", "absent"));
            if (r.silent) return;
            // The reason phrase is a placeholder. Content-Length is the exact body size, and
            // Connection: close matches the rule of one request per connection.
            QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) +
                              " X\r\nContent-Type: " + r.type +
                              "\r\nContent-Length: " + QByteArray::number(r.body.size()) +
                              "\r\nConnection: close\r\n";
            if (!r.location.isEmpty()) head += "Location: " + r.location + "\r\n";
            socket->write(head + "\r\n" + r.body);
            socket->disconnectFromHost();
        });
        // deleteLater is used because the signal is emitted from inside the socket's own code.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
    QSslServer server_;
};

// Limits that trust the test server's certificate. The 2000 ms timeout bounds each fetch,
// including the picture fetched after the page.
FetchLimits trusting()
{
    FetchLimits limits;
    limits.extraCertificates = {HttpsServer::certificate()};
    limits.timeoutMs = 2000;
    return limits;
}

} // namespace

class TestFetch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void recipeAndPictureFromTheSite();
    void redirected();
    void pictureOfAnotherHost();
    void refused_data();
    void refused();

private:
    std::unique_ptr<HttpsServer> server_;
};

void TestFetch::initTestCase()
{
    // Without a TLS backend neither the server nor the fetch can work, so the suite stops here
    // with one clear reason instead of many timeouts.
    if (!QSslSocket::supportsSsl()) QFAIL("no TLS backend");
    server_ = std::make_unique<HttpsServer>();
    QByteArray spritz = fixture("list-with-website.html");
    // The fixture's relative picture path is made absolute on the same host, so the picture is
    // requested from this server and appears in asked.
    spritz.replace("images/spritz.png", "/img/spritz.png");
    server_->routes["/recettes/spritz.html"] = answer(200, "text/html; charset=utf-8", spritz);
    server_->routes["/img/spritz.png"] = answer(200, "image/png", fixture("images/spritz.png"));
    // A 301 with an empty body that points to the spritz page.
    server_->routes["/ancienne-adresse"] = answer(301, "text/plain", "", "/recettes/spritz.html");
    QByteArray negroni = fixture("graph-sections.html");
    server_->routes["/recettes/negroni.html"] = answer(200, "text/html", negroni);
    // 4096 bytes is over the 1024-byte pageBytes limit that refused sets, so the "too large" row
    // trips the size check.
    server_->routes["/grande-page.html"] = answer(200, "text/html", QByteArray(4096, 'x'));
    server_->routes["/muette.html"] = answer(200, "text/html", "", "", true);
    server_->routes["/recettes.json"] = answer(200, "application/ld+json", fixture("recipes.json"));
}

// One recipe with two steps comes back from the page. Its picture comes from the same host with no
// problem recorded. The stored picture's leading bytes are checked instead of being compared with
// the served file.
void TestFetch::recipeAndPictureFromTheSite()
{
    const QList<Found> found = readAddress(server_->address("/recettes/spritz.html"), trusting());
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].card.name, QStringLiteral("Spritz vénitien"));
    QCOMPARE(found[0].steps, 2);
    QVERIFY2(found[0].pictureProblem.isEmpty(), qPrintable(found[0].pictureProblem));
    QVERIFY(found[0].card.picture.startsWith("\xFF\xD8"));
    QVERIFY(server_->asked.contains(QStringLiteral("/img/spritz.png")));

    // A JSON document at one address yields both of its recipes.
    const QList<Found> json = readAddress(server_->address("/recettes.json"), trusting());
    QCOMPARE(json.size(), 2);
}

void TestFetch::redirected()
{
    // The recipe and its picture survive the redirection, and source reports the address reached,
    // not the one that was asked.
    const QList<Found> found = readAddress(server_->address("/ancienne-adresse"), trusting());
    QCOMPARE(found.first().card.name, QStringLiteral("Spritz vénitien"));
    QVERIFY(!found.first().card.picture.isEmpty());
    QCOMPARE(found.first().source, server_->address("/recettes/spritz.html"));
}

void TestFetch::pictureOfAnotherHost()
{
    // Cleared so that the final comparison sees only this test's requests.
    server_->asked.clear();
    const Found f = readAddress(server_->address("/recettes/negroni.html"), trusting()).first();
    QCOMPARE(f.card.name, QStringLiteral("Negroni"));
    QVERIFY(f.card.picture.isEmpty());
    QVERIFY2(f.pictureProblem.contains(QStringLiteral("seules les images du site de la page")),
             qPrintable(f.pictureProblem));
    // Only one request reached this server, for the page itself. The picture on another host
    // produced the problem message and nothing else.
    QCOMPARE(server_->asked, QStringList{"/recettes/negroni.html"});
}

// Each row gives the path, whether the test certificate is trusted, and a fragment the error text
// must contain. "http:" is a marker that refused turns into an address, not a real path.
void TestFetch::refused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("message");
    QTest::newRow("http") << "http:" << true << "n'est pas une adresse https";
    QTest::newRow("not found") << "/absente.html" << true << "erreur HTTP 404";
    QTest::newRow("too large") << "/grande-page.html" << true << "trop volumineux";
    QTest::newRow("no answer") << "/muette.html" << true << "n'a pas répondu à temps";
    // With default limits the server's certificate is not trusted, so even a good page fails to
    // load.
    QTest::newRow("untrusted certificate")
        << "/recettes/spritz.html" << false << "n'a pas pu être chargé";
}

void TestFetch::refused()
{
    QFETCH(QString, path);
    QFETCH(bool, trusted);
    QFETCH(QString, message);
    // The 1024-byte page limit applies to every row, but only the large page exceeds it. The 1500
    // ms timeout bounds the silent route.
    FetchLimits limits = trusted ? trusting() : FetchLimits{};
    limits.pageBytes = 1024;
    limits.timeoutMs = 1500;
    // The "http:" row rewrites the working spritz address to plain http, so the refusal can come
    // only from the scheme.
    const QString address =
        path == QLatin1String("http:")
            ? server_->address("/recettes/spritz.html").replace("https:", "http:")
            : server_->address(path);
    try {
        readAddress(address, limits);
        QFAIL("fetched");
    } catch (const Error& e) {
        // The error text is matched by fragment, and on failure the full text is printed.
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
}

QTEST_MAIN(TestFetch)
#include "tst_fetch.moc"
