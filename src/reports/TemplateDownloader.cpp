/*
 * Fetches the template list and the chosen templates over one HTTP client and stores them under
 * the data root's Export/Templates folder. ReadList replaces Entries, MarkOffered selects what to
 * fetch, and DownloadSelected walks the selected entries in list order. Each request is bounded by
 * the earlier of the per-request and total deadlines and by the bytes still allowed. Cancel sets a
 * flag checked before each Get and stops the client; ReadList and DownloadSelected clear that flag
 * as they start, so a Cancel made before them has no effect.
 */
#include "reports/TemplateDownloader.h"

#include "exchange/ExportFile.h"
#include "platform/HttpClient.h"
#include "platform/PalvaneError.h"
#include "platform/XmlDocument.h"
#include "platform/XmlTransform.h"
#include "reports/TemplateList.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

const QString TTemplateDownloader::ListPath =
    QStringLiteral("download/templates/documents/template_list.txt");
const QString TTemplateDownloader::DocumentPath = QStringLiteral("download/templates/documents/");

namespace {

// Whole minutes read as minutes, e.g. 600000 gives "10 minutes"; anything else reads as seconds
// with three significant digits, e.g. 90000 gives "90 seconds" and 1500 gives "1.5 seconds".
QString TimeText(int milliseconds) {
    if (milliseconds >= 60000 && milliseconds % 60000 == 0)
        return QStringLiteral("%1 minutes").arg(milliseconds / 60000);
    return QStringLiteral("%1 seconds").arg(QLocale::c().toString(milliseconds / 1000.0, 'g', 3));
}

} // namespace

TTemplateDownloader::TTemplateDownloader(QString baseAddress, QString root)
    : m_root(std::move(root)), m_http(new THttpClient) {
    // The slash lets TemplatesFolder append to the root directly; an empty root stays empty, so
    // the folder is then relative.
    if (!m_root.isEmpty() && !m_root.endsWith(QLatin1Char('/')))
        m_root += QLatin1Char('/');
    SetBaseAddress(std::move(baseAddress));
}

TTemplateDownloader::~TTemplateDownloader() = default;
TTemplateDownloader::TTemplateDownloader(TTemplateDownloader&&) noexcept = default;

void TTemplateDownloader::SetBaseAddress(QString address) {
    m_base = address.trimmed();
    if (!m_base.contains(QLatin1String("://")))
        m_base.prepend(QStringLiteral("https://")); // a bare host name gets the safe scheme
    if (!m_base.endsWith(QLatin1Char('/')))
        m_base += QLatin1Char('/');
}

bool TTemplateDownloader::IsServerAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           !url.host().isEmpty() && !url.hasQuery() && !url.hasFragment() &&
           url.userInfo().isEmpty(); // a password would be kept in the settings in clear
}

void TTemplateDownloader::SetTimeout(int milliseconds) {
    m_http->SetTimeout(milliseconds);
}

void TTemplateDownloader::Cancel() {
    m_cancelled = true;
    m_http->Cancel();
}

QUrl TTemplateDownloader::UrlOf(const QString& path) const {
    return QUrl(m_base + path);
}

QString TTemplateDownloader::LocalPath(const TDocumentTemplate& entry) const {
    return TemplatesFolder() + entry.RelativePath();
}

// Picks the earlier of the total deadline and a fresh per-request deadline; with the default
// Forever total, the per-request limit alone applies.
QDeadlineTimer TTemplateDownloader::RequestDeadline(QDeadlineTimer total) const {
    const QDeadlineTimer one(m_requestTimeLimit);
    return total.deadlineNSecs() < one.deadlineNSecs() ? total : one;
}

QByteArray TTemplateDownloader::Get(const QString& path, qint64 maxSize, QDeadlineTimer deadline) {
    // Checking the flag here stops the next request after a Cancel made between two downloads,
    // with the same "EAbort" as a cancel during a request.
    if (m_cancelled)
        throw EPalvaneError(QStringLiteral("The download was cancelled"), QStringLiteral("EAbort"));
    return m_http->Get(UrlOf(path), maxSize, deadline);
}

qint64 TTemplateDownloader::BytesReceived() const {
    return m_http->BytesReceived();
}

bool TTemplateDownloader::OverLimit() const {
    return m_http->OverLimit();
}

void TTemplateDownloader::ReadList() {
    m_cancelled = false;
    if (OnProgress)
        OnProgress(QStringLiteral("Searching for Document Templates..."), 0, 0);
    // The names of the folders already in the templates folder, hidden ones included, go to the
    // parser along with the downloaded list.
    const QStringList localFolders =
        QDir(TemplatesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    Entries = TTemplateList::Parse(Get(ListPath, m_maxListSize, RequestDeadline()), localFolders);
    if (OnProgress)
        OnProgress(QStringLiteral("Downloading Complete"), 1, 1);
}

bool TTemplateDownloader::IsUpdate(const TDocumentTemplate& entry) const {
    return QFileInfo::exists(LocalPath(entry));
}

void TTemplateDownloader::MarkOffered() {
    for (TDocumentTemplate& entry : Entries) {
        const QFileInfo local(LocalPath(entry));
        entry.Selected = true;
        // A local file is offered again only when it was last modified before midnight starting
        // the list date; a missing file is always offered.
        if (local.exists()) {
            const QDateTime listed(entry.ListDate(), QTime(0, 0));
            entry.Selected = local.lastModified() < listed;
        }
    }
}

void TTemplateDownloader::Download(const TDocumentTemplate& entry, qint64 maxSize,
                                   QDeadlineTimer deadline) {
    // The name is checked before any request, so nothing is fetched for a name IsSafe rejects.
    if (!entry.IsSafe())
        throw EPalvaneError(QStringLiteral("The template name is not allowed"),
                            QStringLiteral("EHttpError"));
    const QByteArray bytes =
        Get(DocumentPath + QString::fromLatin1(QUrl::toPercentEncoding(entry.FileName())),
            maxSize, deadline);
    // Only a stylesheet is stored: anything else would break the Reports view.
    TXmlTransform check(TXmlDocument::LoadBytes(bytes));
    // Building check parses the bytes as a stylesheet and throws before anything below writes to
    // disk.
    const QString target = LocalPath(entry);
    if (!QDir().mkpath(QFileInfo(target).path()))
        throw EPalvaneError(QStringLiteral("Cannot create the folder %1")
                                .arg(QDir::toNativeSeparators(QFileInfo(target).path())),
                            QStringLiteral("EFCreateError"));
    ExportFile::Write(target, bytes);
}

// Once a bound is reached, each later selected entry goes to notDownloaded without a request.
// Example: with m_maxCount 200 and 250 selected, the first 200 are asked for and the other 50 are
// listed, with limit "200 templates".
TTemplateDownloader::TResult TTemplateDownloader::DownloadSelected() {
    m_cancelled = false;
    TResult result;
    const QDeadlineTimer total(m_totalTimeLimit);
    qint64 received = 0;
    int asked = 0;
    int selected = 0;
    for (const TDocumentTemplate& entry : Entries)
        selected += entry.Selected ? 1 : 0;
    const QString sizeLimit =
        QLocale::c().formattedDataSize(m_maxTotalSize, 0, QLocale::DataSizeTraditionalFormat);
    const QString timeLimit = TimeText(m_totalTimeLimit);
    for (const TDocumentTemplate& entry : Entries) {
        if (!entry.Selected)
            continue;
        if (result.limit.isEmpty()) {
            if (asked >= m_maxCount)
                result.limit = QStringLiteral("%1 templates").arg(m_maxCount);
            else if (received >= m_maxTotalSize)
                result.limit = sizeLimit;
            else if (total.hasExpired())
                result.limit = timeLimit;
        }
        if (!result.limit.isEmpty()) {
            result.notDownloaded << entry.FileName();
            continue;
        }
        if (OnProgress)
            OnProgress(QStringLiteral("Downloading ") + entry.FileName(), asked, selected);
        ++asked;
        // Each request may take only what is left of the total, e.g. with 63 MB received, cap is 1
        // MB rather than the 2 MB template bound.
        const qint64 cap = qMin(m_maxTemplateSize, m_maxTotalSize - received);
        try {
            Download(entry, cap, RequestDeadline(total));
            received += BytesReceived();
        } catch (const EPalvaneError& error) {
            // Bytes are counted on failure too, since a partial answer still used up part of the
            // total.
            received += BytesReceived();
            // A cancel ends the run at once: the entries not yet reached appear in no list of the
            // result.
            if (error.ClassName() == QLatin1String("EAbort")) {
                result.cancelled = true;
                return result;
            }
            // A storing failure keeps its message in unsaved. Other errors are blamed on the
            // download's bounds when time ran out, the total bytes are used up, or a shrunk cap
            // was hit; a template that hits the plain template bound counts as failed.
            if (error.ClassName() == QLatin1String("EFCreateError")) {
                result.unsaved.emplace_back(entry.FileName(), error.Message());
            } else if (total.hasExpired() || received >= m_maxTotalSize ||
                       (cap < m_maxTemplateSize && OverLimit())) {
                // Cut off by the download's own bound, not refused by the server.
                result.limit = total.hasExpired() ? timeLimit : sizeLimit;
                result.notDownloaded << entry.FileName();
            } else {
                result.failed << entry.FileName();
            }
        } catch (const std::exception&) {
            // Exceptions that are not EPalvaneError also count the entry as failed, without adding
            // its bytes to received.
            result.failed << entry.FileName();
        }
    }
    // The last progress step reports selected of selected even when some entries were skipped or
    // failed.
    if (OnProgress)
        OnProgress(QStringLiteral("Downloading Complete"), selected, selected);
    return result;
}
