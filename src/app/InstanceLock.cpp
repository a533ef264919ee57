#include "app/InstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

const QByteArray RaiseRequest = "raise\n";

// The folder as one text, however it was written (trailing '/', "..", a symbolic link).
QString CanonicalFolder(const QString& folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString FolderKey(const QString& folder) {
    return QString::fromLatin1(
        QCryptographicHash::hash(CanonicalFolder(folder).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(20));
}

// The user's own runtime folder (not readable by others).
QString RuntimeFolder() {
    static const QString folder = [] {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        return (runtime.isEmpty() ? QDir::tempPath() : runtime) + '/';
    }();
    return folder;
}

} // namespace

TInstanceLock::TInstanceLock(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder.endsWith('/') ? folder : folder + '/') {}

TInstanceLock::~TInstanceLock() {
    if (m_server)
        m_server->close();
}

QString TInstanceLock::LockFileName() const {
    return m_lock ? m_lock->fileName() : m_folder + QLatin1String(LockName);
}

QString TInstanceLock::ServerName(const QString& folder) {
    return RuntimeFolder() + QStringLiteral("palvane-") + FolderKey(folder);
}

bool TInstanceLock::TryLock() {
    QDir().mkpath(m_folder);
    const QStringList candidates = {
        m_folder + QLatin1String(LockName),
        RuntimeFolder() + QStringLiteral("palvane-") + FolderKey(m_folder) + QStringLiteral(".lock")};
    for (const QString& name : candidates) {
        auto lock = std::make_unique<QLockFile>(name);
        // A running program holds its lock however long it runs; only a lock whose
        // process is gone is stale.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            return true;
        }
        if (lock->error() == QLockFile::LockFailedError)
            return false;
        // No rights or no room in the folder: the runtime folder stands in.
    }
    // Nowhere to hold a lock: run rather than refuse to start.
    return true;
}

void TInstanceLock::Listen() {
    if (m_server)
        return;
    const QString name = ServerName(m_folder);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // This program holds the folder's lock: a socket of that name is left by a program
    // that was killed.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name)) {
        qWarning("Cannot listen for later starts on %s: %s", qUtf8Printable(name),
                 qUtf8Printable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &TInstanceLock::Answer);
}

void TInstanceLock::Answer() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // The only request there is; anything else is ignored.
            if (socket->canReadLine() && socket->readLine(64) == RaiseRequest) {
                socket->disconnectFromServer();
                emit RaiseRequested();
            } else if (socket->bytesAvailable() > 64) {
                socket->abort();
            }
        });
    }
}

bool TInstanceLock::AskToRaise(int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(ServerName(m_folder));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(RaiseRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The other program closes the connection once it has the request.
    if (socket.state() == QLocalSocket::ConnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}
