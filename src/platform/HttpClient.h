#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// GETs a URL and gives the body, never holding more of an answer than it accepts: an
// announced length over the limit stops the transfer before the body is read, and the body
// is read in small pieces and the transfer aborted as soon as the limit is passed. A
// redirect to another scheme is refused.
class THttpClient {
public:
    // What Qt may hold of an answer between two reads.
    static constexpr qint64 ReadBufferSize = 64 * 1024;

    THttpClient();
    ~THttpClient();
    THttpClient(THttpClient&&) noexcept;

    // The longest wait for the answer to go on (connection, headers, the next bytes).
    void SetTimeout(int milliseconds) { m_timeout = milliseconds; }

    // The body, at most maxSize bytes, arrived before the deadline. Throws EPalvaneError:
    // "ESocketError" when the server cannot be reached or is too slow, "EAbort" after
    // Cancel, "EHttpError" for any other failure (an error status, a body over the limit).
    QByteArray Get(const QUrl& url, qint64 maxSize, QDeadlineTimer deadline);

    // Stops the running Get (called from a slot while Get waits); Get then throws "EAbort".
    void Cancel();

    // What the last Get took in from the connection, body bytes only.
    qint64 BytesReceived() const { return m_received; }
    // Whether the last Get stopped because the answer was larger than its maxSize.
    bool OverLimit() const { return m_overLimit; }

    // Called while a Get waits, with the bytes arrived and the announced length (-1 when
    // none).
    std::function<void(qint64 received, qint64 total)> OnProgress;

private:
    std::unique_ptr<QNetworkAccessManager> m_network;
    QNetworkReply* m_reply = nullptr; // the running Get's
    bool m_cancelled = false;
    int m_timeout = 20000;
    qint64 m_received = 0;
    bool m_overLimit = false;
};
