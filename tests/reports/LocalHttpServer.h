#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 and a free port, answering from a table of
// routes, for the template download tests. It lives in the test's thread: answers are
// sent while the code under test runs its event loop.
class TLocalHttpServer : public QObject {
    Q_OBJECT
public:
    struct TRoute {
        int status = 200;
        QByteArray body;
        QByteArray location; // for a redirect
        bool silent = false;  // accept, read, never answer
        // Instead of body: this many body bytes, written only as fast as the client takes
        // them (so a client that stops reading stops the server too).
        qint64 streamed = 0;
        bool announceLength = true; // false: the body ends when the connection closes
        // Instead of body: one byte every trickleMs milliseconds, never ending.
        int trickleMs = 0;
    };

    TLocalHttpServer();
    ~TLocalHttpServer() override;

    // "http://127.0.0.1:<port>"
    QString BaseAddress() const;
    quint16 Port() const { return m_server.serverPort(); }

    void Serve(const QByteArray& path, TRoute route) { m_routes.insert(path, std::move(route)); }
    // The answer to every path without a route of its own (else 404).
    void ServeOthers(TRoute route) { m_others = std::move(route); m_hasOthers = true; }
    void Serve(const QByteArray& path, const QByteArray& body) { TRoute route; route.body = body; Serve(path, route); }

    // The paths asked for, in order (percent-encoded as received).
    QList<QByteArray> requests;
    // Body bytes the connection took from the server, by path.
    QHash<QByteArray, qint64> sent;

    // A port on 127.0.0.1 where nobody listens.
    static quint16 ClosedPort();

private:
    void Answer(QTcpSocket* socket);
    void Stream(QTcpSocket* socket, const QByteArray& path, qint64 size, qint64 headSize);
    void Trickle(QTcpSocket* socket, const QByteArray& path, int intervalMs);

    QTcpServer m_server;
    QHash<QByteArray, TRoute> m_routes;
    TRoute m_others;
    bool m_hasOthers = false;
    QHash<QTcpSocket*, QByteArray> m_pending;
};
