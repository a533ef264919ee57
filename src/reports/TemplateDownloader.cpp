#include "reports/TemplateDownloader.h"

#include "app/Glo.h"
#include "app/Progress.h"
#include "exchange/ExportFile.h"
#include "platform/PalvaneError.h"
#include "platform/XmlDocument.h"
#include "platform/XmlTransform.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

const QString TTemplateDownloader::ListPath =
    QStringLiteral("download/templates/documents/template_list.txt");
const QString TTemplateDownloader::DocumentPath = QStringLiteral("download/templates/documents/");

namespace {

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

TTemplateDownloader::TTemplateDownloader(QString baseAddress, QString root)
    : m_base(std::move(baseAddress)), m_root(std::move(root)),
      m_network(new QNetworkAccessManager) {
    if (!m_root.isEmpty() && !m_root.endsWith(QLatin1Char('/')))
        m_root += QLatin1Char('/');
    if (!m_base.contains(QLatin1String("://")))
        m_base.prepend(QStringLiteral("https://")); // a bare host name gets the safe scheme
    if (!m_base.endsWith(QLatin1Char('/')))
        m_base += QLatin1Char('/');
}

TTemplateDownloader::~TTemplateDownloader() = default;
TTemplateDownloader::TTemplateDownloader(TTemplateDownloader&&) noexcept = default;

QUrl TTemplateDownloader::UrlOf(const QString& path) const {
    return QUrl(m_base + path);
}

QString TTemplateDownloader::LocalPath(const TDocumentTemplate& entry) const {
    return TemplatesFolder() + entry.RelativePath();
}

QByteArray TTemplateDownloader::Get(const QString& path, qint64 maxSize) {
    const QUrl url = UrlOf(path);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(m_timeout);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Palvane"));
    QNetworkReply* reply = m_network->get(request);
    std::unique_ptr<QNetworkReply> owner(reply);

    QString failure; // set when this side stopped the transfer
    QByteArray body;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        failure = QStringLiteral("The server did not answer in time");
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& target) {
        if (target.scheme().compare(url.scheme(), Qt::CaseInsensitive) != 0) {
            failure = QStringLiteral("The server redirected to another scheme (%1)")
                          .arg(target.scheme());
            reply->abort();
        } else {
            emit reply->redirectAllowed();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        body += reply->readAll();
        if (body.size() > maxSize) {
            failure = QStringLiteral("The answer is larger than %1 bytes").arg(maxSize);
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(m_timeout * 3);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (failure.isEmpty() && reply->error() == QNetworkReply::OperationCanceledError)
        failure = QStringLiteral("The server did not answer in time"); // the transfer timeout
    if (failure.isEmpty() && reply->isOpen())
        body += reply->readAll();

    if (!failure.isEmpty()) {
        const bool timedOut = failure.startsWith(QLatin1String("The server did not"));
        throw EPalvaneError(failure, timedOut ? QStringLiteral("ESocketError")
                                              : QStringLiteral("EHttpError"));
    }
    if (reply->error() != QNetworkReply::NoError) {
        throw EPalvaneError(reply->errorString(), IsConnectionError(reply->error())
                                                      ? QStringLiteral("ESocketError")
                                                      : QStringLiteral("EHttpError"));
    }
    if (body.size() > maxSize)
        throw EPalvaneError(QStringLiteral("The answer is larger than %1 bytes").arg(maxSize),
                            QStringLiteral("EHttpError"));
    return body;
}

std::vector<TDocumentTemplate> TTemplateDownloader::ParseList(const QByteArray& bytes) {
    std::vector<TDocumentTemplate> entries;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : QString::fromUtf8(bytes).split(breaks)) {
        if (line.trimmed().isEmpty())
            continue;
        TDocumentTemplate entry(line);
        // An impossible date or a name that would leave the templates folder drops only
        // this line.
        if (!entry.ListDate().isValid() || !entry.IsSafe())
            continue;
        entries.push_back(entry);
    }
    return entries;
}

void TTemplateDownloader::ReadList() {
    TProgress& progress = Glo().Progress();
    progress.SetTitle(QStringLiteral("Downloading"));
    progress.SetSubTitle(QStringLiteral("Downloading Document Templates from Velmark"));
    progress.SetStatus(QStringLiteral("Downloading Document Templates..."));
    progress.SetStatus(QStringLiteral("Searching for Document Templates..."));
    try {
        Entries = ParseList(Get(ListPath, m_maxListSize));
    } catch (...) {
        progress.HideProgress();
        throw;
    }
    progress.SetMaximum(static_cast<int>(Entries.size()));
    for (size_t i = 0; i < Entries.size(); ++i)
        progress.SetPosition(static_cast<int>(i + 1));
    progress.SetStatus(QStringLiteral("Downloading Complete"));
    progress.HideProgress();
}

bool TTemplateDownloader::IsUpdate(const TDocumentTemplate& entry) const {
    return QFileInfo::exists(LocalPath(entry));
}

void TTemplateDownloader::MarkOffered() {
    for (TDocumentTemplate& entry : Entries) {
        const QFileInfo local(LocalPath(entry));
        entry.Selected = true;
        if (local.exists()) {
            const QDateTime listed(entry.ListDate(), QTime(0, 0));
            entry.Selected = local.lastModified() < listed;
        }
    }
}

void TTemplateDownloader::Download(const TDocumentTemplate& entry) {
    if (!entry.IsSafe())
        throw EPalvaneError(QStringLiteral("The template name is not allowed"),
                            QStringLiteral("EHttpError"));
    const QByteArray bytes =
        Get(DocumentPath + QString::fromLatin1(QUrl::toPercentEncoding(entry.FileName())),
            m_maxTemplateSize);
    // Only a stylesheet is stored: anything else would break the Reports view.
    TXmlTransform check(TXmlDocument::LoadBytes(bytes));
    const QString target = LocalPath(entry);
    if (!QDir().mkpath(QFileInfo(target).path()))
        throw EPalvaneError(QStringLiteral("Cannot create the folder %1")
                                .arg(QDir::toNativeSeparators(QFileInfo(target).path())),
                            QStringLiteral("EFCreateError"));
    ExportFile::Write(target, bytes);
}

QStringList TTemplateDownloader::DownloadSelected() {
    TProgress& progress = Glo().Progress();
    progress.SetTitle(QStringLiteral("Downloading files"));
    progress.SetSubTitle(QStringLiteral("Downloading selected files from Velmark"));
    progress.SetStatus(QStringLiteral("Downloading..."));
    progress.SetMaximum(static_cast<int>(Entries.size()));
    progress.SetPosition(0);
    QStringList failed;
    for (size_t i = 0; i < Entries.size(); ++i) {
        const TDocumentTemplate& entry = Entries[i];
        if (!entry.Selected)
            continue;
        progress.SetStatus(QStringLiteral("Downloading ") + entry.FileName());
        try {
            Download(entry);
        } catch (const std::exception&) {
            failed << entry.FileName();
        }
        progress.SetPosition(static_cast<int>(i + 1));
    }
    progress.SetStatus(QStringLiteral("Downloading Complete"));
    progress.HideProgress();
    return failed;
}
