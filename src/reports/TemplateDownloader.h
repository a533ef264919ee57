#pragma once

#include "reports/DocumentTemplate.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

class QNetworkAccessManager;

// Reads the template server's list and stores the templates chosen from it in the
// templates folder. No widgets: the dialog shows what this finds.
//
// What the server sends is not trusted: names must stay inside the templates folder, a
// template is stored only when it is an XSLT stylesheet, answers are bounded in size and
// time, and a redirect to another scheme is refused.
class TTemplateDownloader {
public:
    static const QString ListPath;     // "download/templates/documents/template_list.txt"
    static const QString DocumentPath; // "download/templates/documents/"

    // baseAddress: scheme and host ("https://example.org"); root: the data root.
    TTemplateDownloader(QString baseAddress, QString root);
    ~TTemplateDownloader();
    TTemplateDownloader(TTemplateDownloader&&) noexcept;

    void SetTimeout(int milliseconds) { m_timeout = milliseconds; }
    void SetMaxListSize(qint64 bytes) { m_maxListSize = bytes; }
    void SetMaxTemplateSize(qint64 bytes) { m_maxTemplateSize = bytes; }

    // The answer's bytes. Throws EPalvaneError: "ESocketError" when the server cannot be
    // reached or does not answer in time, "EHttpError" for any other failure.
    QByteArray Get(const QString& path, qint64 maxSize);

    // Fetches and parses the list (progress in Glo().Progress()); replaces Entries.
    void ReadList();
    // Empty lines, lines with an impossible date and unsafe names are left out.
    static std::vector<TDocumentTemplate> ParseList(const QByteArray& bytes);

    // Marks the entries to offer (missing locally, or older locally than the list date)
    // as selected; the others are not.
    void MarkOffered();
    bool IsUpdate(const TDocumentTemplate& entry) const;

    // Downloads the selected entries; gives the file names that failed.
    QStringList DownloadSelected();
    // Downloads and stores one template. Throws EPalvaneError when it fails; an existing
    // file is then left as it was.
    void Download(const TDocumentTemplate& entry);

    QString TemplatesFolder() const { return m_root + QStringLiteral("Export/Templates/"); }
    QString LocalPath(const TDocumentTemplate& entry) const;
    QUrl UrlOf(const QString& path) const;

    std::vector<TDocumentTemplate> Entries;

private:
    QString m_base;
    QString m_root;
    int m_timeout = 20000;
    qint64 m_maxListSize = 256 * 1024;
    qint64 m_maxTemplateSize = 2 * 1024 * 1024;
    std::unique_ptr<QNetworkAccessManager> m_network;
};
