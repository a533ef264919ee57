/*
 * Lets the web engine load only data: and qrc: URLs, about:blank, and host-less file: URLs whose
 * path lies in the stored folder. SetFolder writes that folder and Allows reads it under the same
 * mutex, since interceptRequest may run on the engine's thread.
 */
#include "reports/RequestGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QWebEngineUrlRequestInfo>

TRequestGuard::TRequestGuard(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}

void TRequestGuard::SetFolder(const QString& folder) {
    // canonicalFilePath is empty for a folder that does not exist, so such a folder allows no
    // file.
    QString canonical = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
    // The trailing slash keeps a sibling such as /a/rep2 from matching the folder /a/rep.
    if (!canonical.isEmpty() && !canonical.endsWith(QLatin1Char('/')))
        canonical += QLatin1Char('/');
    const QMutexLocker lock(&m_mutex);
    m_folder = canonical;
}

bool TRequestGuard::Allows(const QUrl& url) const {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("data") || scheme == QLatin1String("qrc"))
        return true;
    if (scheme == QLatin1String("about"))
        return url.path() == QLatin1String("blank");
    if (scheme != QLatin1String("file") || !url.host().isEmpty())
        return false;
    QString folder;
    {
        const QMutexLocker lock(&m_mutex);
        folder = m_folder;
    }
    if (folder.isEmpty())
        return false;
    // A file that is missing may still be asked for (the engine shows its error page);
    // one that exists must be inside after its links are followed.
    const QString path = QDir::cleanPath(url.toLocalFile());
    const QFileInfo info(path);
    const QString real = info.exists() ? info.canonicalFilePath() : path;
    return real.startsWith(folder);
}

void TRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (Allows(info.requestUrl()))
        return;
    // A blocked request is also passed to Refused, so the view can tell about it.
    info.block(true);
    emit Refused(info.requestUrl());
}
