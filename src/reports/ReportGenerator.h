#pragma once

#include "reports/KIVReportDocument.h"

#include <QString>

#include <memory>
#include <vector>

class TXmlFileAccess;
class TXmlRunControl;

// What the Reports view does without widgets: finds the document templates below the
// data root and turns the report data file into the HTML document.
class TReportGenerator {
public:
    struct TGroup {
        QString name;
        std::vector<const TKIVReportDocument*> documents;
    };

    // root: the data root, ending with '/'.
    explicit TReportGenerator(QString root);

    QString TemplatesFolder() const { return m_root + QStringLiteral("Export/Templates"); }
    QString DataFile() const { return m_root + QStringLiteral("Export/exportfromReportview.xml"); }
    QString HtmlFile() const { return m_root + QStringLiteral("Export/KIV_temp.html"); }

    // Replaces the document list with every non-empty "*.xsl" below the templates folder.
    void ScanTemplates();
    const std::vector<std::unique_ptr<TKIVReportDocument>>& Documents() const {
        return m_documents;
    }
    // The tree's groups: in the order of their first document; templates of folders with
    // the same name share one group.
    std::vector<TGroup> Groups() const;

    // A generation stops after this long, or when its document grows beyond this size.
    static constexpr qint64 TimeLimitMs = 30 * 1000;
    static constexpr qint64 OutputLimit = 64 * 1024 * 1024;

    // Transforms the report data file with the template and replaces the HTML file, whole
    // or not at all. False (and no file written) when there is nothing to show: no report
    // data file, one written from another database than databaseFile (the open one), or
    // one that names no player. Throws EPalvaneError with a readable message when the
    // template is no stylesheet, the data file is malformed, the control stopped the run
    // or the file cannot be written; the last document then stays. Safe to run on
    // another thread.
    bool Generate(const QString& templateFile, const QString& databaseFile,
                  TXmlRunControl* control = nullptr) const;

    // Removes the generated document unless the report data file was written from
    // databaseFile: one database's players never show while another is open. True when
    // a document of this database is left to show. A data file that cannot be read
    // belongs to no database.
    bool KeepDocumentOf(const QString& databaseFile) const;

    // What a template may read: the files below the templates folder and the data file.
    TXmlFileAccess TemplateAccess() const;

    // The document's text: the stylesheet applied to the data, "&amp;" undone once.
    static QString Render(const QString& templateFile, const QString& dataFile,
                          const TXmlFileAccess& access, TXmlRunControl* control = nullptr,
                          QString* encoding = nullptr);
    // Every "&amp;" (any case) becomes "&".
    static QString UndoAmpersands(QString text);
    // The text as CR LF lines in the encoding (ISO-8859-1 keeps other characters as
    // character references; anything else is written as UTF-8).
    static QByteArray ToLines(const QString& text, const QString& encoding);

private:
    QString m_root;
    std::vector<std::unique_ptr<TKIVReportDocument>> m_documents;
};
