/*
 * Downloads one URL's body while holding the caller in a local event loop that ends when the reply
 * finishes. Signal handlers on the reply read the body in pieces, restart an idle timer whenever
 * the server shows life, and check the announced and received size against the limit. Any reason
 * to stop goes through one handler that records the first reason and aborts the reply. m_reply is
 * shared with Cancel, so a slot running inside the loop can abort the transfer. After the loop,
 * Get reports failures in a fixed order: cancel first, then its own stop reason, then Qt's error.
 */
#include "platform/HttpClient.h"

#include "platform/PalvaneError.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// Get asks this only after its own aborts have been reported, so the OperationCanceledError an
// abort causes never reaches it from Get's own stops.
bool IsConnectionError(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

} // namespace

THttpClient::THttpClient() : m_network(new QNetworkAccessManager) {}

THttpClient::~THttpClient() = default;
THttpClient::THttpClient(THttpClient&&) noexcept = default;

void THttpClient::Cancel() {
    // The flag comes before abort, so when the abort ends the loop Get finds it and throws
    // "EAbort" ahead of any other reason; with no Get running, only the flag is set, and the next
    // Get clears it.
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
}

QByteArray THttpClient::Get(const QUrl& url, qint64 maxSize, QDeadlineTimer deadline) {
    // Reset on each call, so BytesReceived and OverLimit describe only this Get.
    m_cancelled = false;
    m_received = 0;
    m_overLimit = false;
    if (deadline.hasExpired())
        throw EPalvaneError(QStringLiteral("No time is left for the download"),
                            QStringLiteral("ESocketError"));
    QNetworkRequest request(url);
    // Each redirect waits for redirectAllowed, which the redirected handler below emits only when
    // the scheme stays the same.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Palvane"));
    // The reply is deleted when Get returns or throws; m_reply is only a borrowed pointer for
    // Cancel and the handlers.
    std::unique_ptr<QNetworkReply> reply(m_network->get(request));
    // Qt holds no more than this between two reads; the rest waits in the connection.
    reply->setReadBufferSize(ReadBufferSize);
    m_reply = reply.get();

    QString failure; // set when this side stopped the transfer
    QString failureClass = QStringLiteral("EHttpError");
    auto stop = [&](const QString& why, const QString& className) {
        // The first reason wins: a timer or the limit firing after an abort neither overwrites it
        // nor aborts again.
        if (!failure.isEmpty())
            return;
        failure = why;
        failureClass = className;
        m_reply->abort();
    };
    auto tooLarge = [&] {
        m_overLimit = true;
        stop(QStringLiteral("The answer is larger than %1 bytes").arg(maxSize),
             QStringLiteral("EHttpError"));
    };
    QByteArray body;
    QEventLoop loop;
    QTimer idle; // no sign of life from the server for m_timeout
    idle.setSingleShot(true);
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        stop(QStringLiteral("The server did not answer in time"), QStringLiteral("ESocketError"));
    });
    QTimer late; // the whole answer has not come by the deadline
    late.setSingleShot(true);
    QObject::connect(&late, &QTimer::timeout, &loop, [&] {
        stop(QStringLiteral("The server was too slow to send the answer"),
             QStringLiteral("ESocketError"));
    });
    QObject::connect(m_reply, &QNetworkReply::redirected, &loop, [&](const QUrl& target) {
        if (target.scheme().compare(url.scheme(), Qt::CaseInsensitive) != 0)
            stop(QStringLiteral("The server redirected to another scheme (%1)").arg(target.scheme()),
                 QStringLiteral("EHttpError"));
        else
            emit m_reply->redirectAllowed();
    });
    QObject::connect(m_reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        idle.start(m_timeout);
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        // An announced length over the limit stops the transfer before any body is read: with
        // maxSize 1000 and a Content-Length of 5000, no body byte is taken.
        if (length.isValid() && length.toLongLong() > maxSize)
            tooLarge();
    });
    auto readSome = [&] {
        while (failure.isEmpty() && m_reply->bytesAvailable() > 0) {
            // Reading at most maxSize + 1 - body.size() bytes keeps the body at most one byte over
            // the limit. With maxSize 10, a body of 8 and 100 bytes waiting, 3 bytes are read; the
            // size 11 triggers tooLarge, and the loop stops because failure is set.
            body += m_reply->read(qMin(m_reply->bytesAvailable(), maxSize + 1 - body.size()));
            m_received = qMax(m_received, qint64(body.size()));
            if (body.size() > maxSize)
                tooLarge();
        }
    };
    QObject::connect(m_reply, &QNetworkReply::readyRead, &loop, [&] {
        idle.start(m_timeout);
        readSome();
    });
    QObject::connect(m_reply, &QNetworkReply::downloadProgress, &loop,
                     [&](qint64 received, qint64 total) {
                         // Qt's count can run ahead of what readSome has taken, so the larger
                         // value is kept.
                         m_received = qMax(m_received, received);
                         if (OnProgress)
                             OnProgress(received, total);
                     });
    QObject::connect(m_reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    idle.start(m_timeout);
    if (!deadline.isForever()) {
        // Never before the deadline: callers tell a deadline's end by its having passed.
        late.setTimerType(Qt::PreciseTimer);
        // The remaining nanoseconds are rounded up to whole milliseconds (1,500,000 ns gives 2
        // ms). A precise timer is used because a coarse timer may fire early.
        late.start(std::chrono::milliseconds((deadline.remainingTimeNSecs() + 999999) / 1000000));
    }
    // All events: the caller's modal progress window must take a click on its Cancel.
    if (!m_reply->isFinished())
        loop.exec();
    idle.stop();
    late.stop();
    // Bytes can still wait in Qt's buffer after the last readyRead; they are taken here for a
    // transfer that ended well.
    if (failure.isEmpty() && !m_cancelled && m_reply->error() == QNetworkReply::NoError)
        readSome();
    // Cleared before any throw, so a later Cancel never touches a reply that is about to be
    // deleted.
    m_reply = nullptr;

    if (m_cancelled)
        throw EPalvaneError(QStringLiteral("The download was cancelled"), QStringLiteral("EAbort"));
    if (!failure.isEmpty())
        throw EPalvaneError(failure, failureClass);
    if (reply->error() != QNetworkReply::NoError) {
        throw EPalvaneError(reply->errorString(), IsConnectionError(reply->error())
                                                      ? QStringLiteral("ESocketError")
                                                      : QStringLiteral("EHttpError"));
    }
    return body;
}
