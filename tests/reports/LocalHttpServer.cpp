#include "LocalHttpServer.h"

#include <QTcpSocket>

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
    } else {
        route.status = 404;
        route.body = "not found";
    }
    if (route.silent)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) +
                      (route.status == 200 ? " OK" : route.status == 302 ? " Found" : " Error") +
                      "\r\nContent-Length: " + QByteArray::number(route.body.size()) +
                      "\r\nConnection: close\r\n";
    if (!route.location.isEmpty())
        head += "Location: " + route.location + "\r\n";
    socket->write(head + "\r\n" + route.body);
    socket->disconnectFromHost();
}
