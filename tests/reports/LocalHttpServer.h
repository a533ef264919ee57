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
    };

    TLocalHttpServer();
    ~TLocalHttpServer() override;

    // "http://127.0.0.1:<port>"
    QString BaseAddress() const;
    quint16 Port() const { return m_server.serverPort(); }

    void Serve(const QByteArray& path, TRoute route) { m_routes.insert(path, std::move(route)); }
    void Serve(const QByteArray& path, const QByteArray& body) { TRoute route; route.body = body; Serve(path, route); }

    // The paths asked for, in order (percent-encoded as received).
    QList<QByteArray> requests;

    // A port on 127.0.0.1 where nobody listens.
    static quint16 ClosedPort();

private:
    void Answer(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QByteArray, TRoute> m_routes;
    QHash<QTcpSocket*, QByteArray> m_pending;
};
