#pragma once

#include "reports/DocumentTemplate.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class THttpClient;

// Reads the template server's list and stores the templates chosen from it in the
// templates folder. No widgets: the dialog shows what this finds.
//
// What the server sends is not trusted: names must stay inside the templates folder and
// show as what they are, a template is stored only when it is an XSLT stylesheet, every
// answer is bounded in size and time while it arrives, one download is bounded in count,
// bytes and time, and a redirect to another scheme is refused.
class TTemplateDownloader {
public:
    static const QString ListPath;     // "download/templates/documents/template_list.txt"
    static const QString DocumentPath; // "download/templates/documents/"

    // baseAddress: scheme and host ("https://example.org"); root: the data root.
    TTemplateDownloader(QString baseAddress, QString root);
    ~TTemplateDownloader();
    TTemplateDownloader(TTemplateDownloader&&) noexcept;

    void SetBaseAddress(QString address);
    const QString& BaseAddress() const { return m_base; }
    // An address the downloader can use: http or https and a host, no user name or
    // password, query or fragment.
    static bool IsServerAddress(const QString& address);

    // The longest wait for the server to go on answering.
    void SetTimeout(int milliseconds);
    // The longest one answer (the list or a template) may take.
    void SetRequestTimeLimit(int milliseconds) { m_requestTimeLimit = milliseconds; }
    void SetMaxListSize(qint64 bytes) { m_maxListSize = bytes; }
    void SetMaxTemplateSize(qint64 bytes) { m_maxTemplateSize = bytes; }
    // The bounds of one DownloadSelected: templates asked for, bytes taken in, time.
    void SetMaxCount(int count) { m_maxCount = count; }
    void SetMaxTotalSize(qint64 bytes) { m_maxTotalSize = bytes; }
    void SetTotalTimeLimit(int milliseconds) { m_totalTimeLimit = milliseconds; }

    // Told the step, its number and the number of steps (0: unknown) as the work goes on.
    std::function<void(const QString& status, int position, int maximum)> OnProgress;
    // Stops ReadList or DownloadSelected at once (called from a slot while they wait).
    void Cancel();

    // The answer's bytes. Throws EPalvaneError: "ESocketError" when the server cannot be
    // reached or does not answer in time, "EAbort" after Cancel, "EHttpError" for any
    // other failure.
    QByteArray Get(const QString& path, qint64 maxSize, QDeadlineTimer deadline);
    // The bytes the last Get took in, and whether it stopped at its maxSize.
    qint64 BytesReceived() const;
    bool OverLimit() const;

    // Fetches and parses the list; replaces Entries. Throws as Get does.
    void ReadList();

    // Marks the entries to offer (missing locally, or older locally than the list date)
    // as selected; the others are not.
    void MarkOffered();
    bool IsUpdate(const TDocumentTemplate& entry) const;

    struct TResult {
        QStringList failed; // could not be fetched or is no stylesheet
        std::vector<std::pair<QString, QString>> unsaved; // file name, why it was not stored
        QStringList notDownloaded; // left when a bound of the download was reached
        QString limit;             // that bound ("200 templates", "64 MB", "10 minutes")
        bool cancelled = false;
    };
    // Downloads the selected entries in list order.
    TResult DownloadSelected();
    // Downloads and stores one template. Throws EPalvaneError when it fails: as Get does,
    // "EXmlError" when it is no stylesheet, "EFCreateError" when it cannot be stored (an
    // existing file is then left as it was).
    void Download(const TDocumentTemplate& entry, qint64 maxSize, QDeadlineTimer deadline);

    QString TemplatesFolder() const { return m_root + QStringLiteral("Export/Templates/"); }
    QString LocalPath(const TDocumentTemplate& entry) const;
    QUrl UrlOf(const QString& path) const;

    std::vector<TDocumentTemplate> Entries;

private:
    QDeadlineTimer RequestDeadline(QDeadlineTimer total = QDeadlineTimer::Forever) const;

    QString m_base;
    QString m_root;
    int m_requestTimeLimit = 60000;
    qint64 m_maxListSize = 256 * 1024;
    qint64 m_maxTemplateSize = 2 * 1024 * 1024;
    int m_maxCount = 200;
    qint64 m_maxTotalSize = 64 * 1024 * 1024;
    int m_totalTimeLimit = 10 * 60 * 1000;
    bool m_cancelled = false;
    std::unique_ptr<THttpClient> m_http;
};
