// Fetching a page (and its pictures) from the web: https only, with size
// limits and a time limit, waiting in a local event loop.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

namespace exchange {

struct FetchLimits {
    qint64 pageBytes = 10 * 1024 * 1024;
    qint64 pictureBytes = 20 * 1024 * 1024;
    int timeoutMs = 30000; // without any byte arriving
    // Certificates trusted besides the system's (a private server's).
    QList<QSslCertificate> extraCertificates;
};

// The bytes at the address; `address` is replaced by where redirections led.
// Throws Error with a French text: not an https address, no answer, an HTTP
// error, too large, too slow.
QByteArray fetch(QUrl& address, qint64 maxBytes, const FetchLimits& limits = {});

// Whether the text reads as a web address the fetch takes.
bool isWebAddress(const QString& text);

} // namespace exchange
