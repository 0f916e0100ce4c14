/*
 * Downloads one https resource synchronously. It builds a request with a redirect policy, a
 * transfer timeout and optional extra CA certificates, then runs a local QEventLoop until the
 * reply finishes. Two handlers enforce the size cap, one on the announced length and one on the
 * bytes received, and abort the reply when it is exceeded. After the loop the outcome is turned
 * into French Error texts, checked in a fixed order.
 */
#include "exchange/Fetch.h"

#include "exchange/Recipe.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace exchange {

bool isWebAddress(const QString& text)
{
    // StrictMode rejects text with invalid characters; only https with a non-empty host is
    // accepted.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QByteArray fetch(QUrl& address, qint64 maxBytes, const FetchLimits& limits)
{
    // Checked again here because callers can pass any QUrl.
    if (address.scheme() != QLatin1String("https") || address.host().isEmpty())
        throw Error(QStringLiteral("L'adresse « %1 » n'est pas une adresse https : seules les "
                                   "pages sûres (https) sont chargées.")
                        .arg(address.toString()));
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    // a redirection may not lead from https to http
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(limits.timeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Brimvale"));
    if (!limits.extraCertificates.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(limits.extraCertificates);
        request.setSslConfiguration(ssl);
    }
    QNetworkReply* reply = manager.get(request);
    QByteArray body;
    bool tooLarge = false;
    QEventLoop loop;
    // Aborts before the body arrives when the announced Content-Length is over the cap. Without
    // that header, the readyRead check below does the work.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // exec is skipped when the reply has already finished, because `finished` would never fire
    // again to quit the loop.
    if (!reply->isFinished()) loop.exec();
    // Collects bytes that arrived after the last readyRead.
    if (!tooLarge) body += reply->readAll();
    // Taken before `address` is replaced by where redirections led, so the messages name the
    // address that was asked for.
    const QString shown = address.toString();
    const auto error = reply->error();
    const QString reason = reply->errorString();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    address = reply->url();
    reply->deleteLater();
    // Size is checked first because abort() also sets OperationCanceledError, which would
    // otherwise read as a timeout. A cap of 10 MiB shows "plus de 10 Mo".
    if (tooLarge || body.size() > maxBytes)
        throw Error(QStringLiteral("« %1 » est trop volumineux (plus de %2 Mo) : il n'a pas été "
                                   "chargé.")
                        .arg(shown)
                        .arg(maxBytes / (1024 * 1024)));
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw Error(QStringLiteral("« %1 » n'a pas répondu à temps.").arg(shown));
    // The HTTP status is checked before the general error, so a refusal shows its code.
    if (status >= 400)
        throw Error(
            QStringLiteral("Le serveur a refusé « %1 » (erreur HTTP %2).").arg(shown).arg(status));
    if (error != QNetworkReply::NoError)
        throw Error(QStringLiteral("« %1 » n'a pas pu être chargé : %2").arg(shown, reason));
    return body;
}

} // namespace exchange
