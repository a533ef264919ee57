#pragma once

#include <QMutex>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

// Lets a page load only its own folder's files, the program's resources and data: URLs.
// Every other request (another folder, the network, a WebSocket) is blocked and told.
class TRequestGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    explicit TRequestGuard(QObject* parent = nullptr);

    // The folder whose files may load; empty allows no file at all.
    void SetFolder(const QString& folder);
    bool Allows(const QUrl& url) const;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

signals:
    // May come from the engine's thread.
    void Refused(const QUrl& url);

private:
    mutable QMutex m_mutex;
    QString m_folder; // canonical, ends with '/'
};
