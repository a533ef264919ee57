#include "LocalHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

TLocalHttpServer::TLocalHttpServer() {
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

TLocalHttpServer::~TLocalHttpServer() = default;

QString TLocalHttpServer::BaseAddress() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(Port());
}

quint16 TLocalHttpServer::ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void TLocalHttpServer::Answer(QTcpSocket* socket) {
    QByteArray& request = m_pending[socket];
    request += socket->readAll();
    if (!request.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
    m_pending.remove(socket);
    const QByteArray path = first.value(1);
    requests.append(path);
    const auto found = m_routes.constFind(path);
    TRoute route;
    if (found != m_routes.constEnd()) {
        route = *found;
    } else if (m_hasOthers) {
        route = m_others;
    } else {
        route.status = 404;
        route.body = "not found";
    }
    if (route.silent)
        return;
    const qint64 length = route.streamed > 0 ? route.streamed
                          : route.trickleMs > 0 ? 1000000
                                                : route.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) +
                      (route.status == 200 ? " OK" : route.status == 302 ? " Found" : " Error") +
                      "\r\nConnection: close\r\n";
    if (route.announceLength)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    if (!route.location.isEmpty())
        head += "Location: " + route.location + "\r\n";
    head += "\r\n";
    sent[path] = 0;
    if (route.streamed > 0) {
        socket->write(head);
        Stream(socket, path, route.streamed, head.size());
    } else if (route.trickleMs > 0) {
        socket->write(head);
        Trickle(socket, path, route.trickleMs);
    } else {
        socket->write(head + route.body);
        sent[path] = route.body.size();
        socket->disconnectFromHost();
    }
}

void TLocalHttpServer::Stream(QTcpSocket* socket, const QByteArray& path, qint64 size,
                              qint64 headSize) {
    // Queued is what was handed to the socket; only a small part waits in it at a time.
    auto queued = std::make_shared<qint64>(0);
    auto written = std::make_shared<qint64>(0);
    const QByteArray chunk(64 * 1024, 'x');
    auto feed = [=] {
        while (*queued < size && socket->bytesToWrite() < 2 * chunk.size()) {
            const qint64 n = qMin<qint64>(chunk.size(), size - *queued);
            socket->write(chunk.constData(), n);
            *queued += n;
        }
        if (*queued >= size && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, [=, this](qint64 bytes) {
        *written += bytes;
        sent[path] = qMax<qint64>(0, *written - headSize);
        if (socket->state() == QAbstractSocket::ConnectedState)
            feed();
    });
    feed();
}

void TLocalHttpServer::Trickle(QTcpSocket* socket, const QByteArray& path, int intervalMs) {
    auto* timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [=, this] {
        if (socket->state() != QAbstractSocket::ConnectedState)
            return timer->stop();
        socket->write("x");
        ++sent[path];
    });
    timer->start(intervalMs);
}
