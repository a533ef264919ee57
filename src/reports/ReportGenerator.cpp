/*
 * Finds the document templates below the data root and turns the report data file into the HTML
 * document. ScanTemplates fills the owned document list, and Groups reads it to build the tree's
 * groups. Generate loads the data file and checks that it was written from the open database and
 * names a real player. It then applies the template through Apply and converts the text to CR LF
 * lines in the stylesheet's output encoding; only after that does it write the HTML file. Between
 * these steps, a cancel requested on the run control ends the run with an error before anything is
 * written. KeepDocumentOf deletes the HTML file when the data file belongs to another database or
 * cannot be read.
 */
#include "reports/ReportGenerator.h"

#include "exchange/ExportFile.h"
#include "exchange/KIVXMLImport.h"
#include "platform/PalvaneError.h"
#include "platform/XmlDocument.h"
#include "platform/XmlFileAccess.h"
#include "platform/XmlRunControl.h"
#include "platform/XmlTransform.h"
#include "reports/RecursiveScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

TReportGenerator::TReportGenerator(QString root) : m_root(std::move(root)) {
    // The path getters append "Export/..." with no separator, so "C:/data" needs its '/' here or
    // the paths would become "C:/dataExport/...". An empty root stays empty, which makes the paths
    // relative.
    if (!m_root.isEmpty() && !m_root.endsWith(QLatin1Char('/')))
        m_root += QLatin1Char('/');
}

void TReportGenerator::ScanTemplates() {
    // Destroying the old documents first means pointers handed out by an earlier Groups call are
    // no longer valid after a rescan.
    m_documents.clear();
    TRecursiveScan scan;
    scan.Scan(TemplatesFolder(), QStringLiteral("*.xsl;"));
    for (const QString& file : scan.Files)
        m_documents.push_back(std::make_unique<TKIVReportDocument>(file));
}

std::vector<TReportGenerator::TGroup> TReportGenerator::Groups() const {
    std::vector<TGroup> groups;
    for (const auto& document : m_documents) {
        const QString name = document->GroupName();
        // A linear search keeps groups in the order their first document appears: documents of
        // groups A, B, A give group A with two documents, then B.
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&](const TGroup& g) { return g.name == name; });
        if (found == groups.end()) {
            groups.push_back({name, {}});
            // push_back may reallocate, so the iterator is taken afresh from end() instead of
            // being kept.
            found = groups.end() - 1;
        }
        found->documents.push_back(document.get());
    }
    return groups;
}

QString TReportGenerator::UndoAmpersands(QString text) {
    // Matching ignores case, so "&AMP;" also becomes "&". Replaced text is not scanned again:
    // "&amp;amp;" becomes "&amp;".
    return text.replace(QStringLiteral("&amp;"), QStringLiteral("&"), Qt::CaseInsensitive);
}

QByteArray TReportGenerator::ToLines(const QString& text, const QString& encoding) {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    // Each break style counts: "a\nb\n" splits into "a", "b", "", and the trailing empty entry is
    // dropped below, so the result is "a\r\nb\r\n". Empty text ends as an empty array, and "a"
    // becomes "a\r\n".
    QStringList lines = text.split(breaks);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast(); // a closing break ends the last line, it starts none
    QString joined = lines.join(QStringLiteral("\r\n"));
    if (!lines.isEmpty())
        joined += QStringLiteral("\r\n");
    // Only these three spellings, in any case, give Latin-1; any other name, including an empty
    // one, gives UTF-8.
    const QString lower = encoding.toLower();
    if (lower == QLatin1String("iso-8859-1") || lower == QLatin1String("latin1") ||
        lower == QLatin1String("iso8859-1"))
        return ExportFile::ToLatin1Xml(joined);
    return joined.toUtf8();
}

namespace {

TXmlDocument LoadData(const QString& dataFile) {
    TXmlDocument data = TXmlDocument::LoadFile(dataFile);
    // An empty document marks a failed load. The error is thrown with class name "EXmlError", the
    // same class the template errors below use.
    if (data.IsEmpty())
        throw EPalvaneError(QStringLiteral("The report data file \"%1\" could not be read: %2")
                                .arg(QDir::toNativeSeparators(dataFile), data.ErrorText()),
                            QStringLiteral("EXmlError"));
    return data;
}

QString Apply(const QString& templateFile, const TXmlDocument& data, const TXmlFileAccess& access,
              TXmlRunControl* control, QString* encoding) {
    const TXmlDocument style = TXmlDocument::LoadFile(templateFile);
    if (style.IsEmpty())
        throw EPalvaneError(QStringLiteral("The document template \"%1\" could not be read: %2")
                                .arg(QDir::toNativeSeparators(templateFile), style.ErrorText()),
                            QStringLiteral("EXmlError"));
    try {
        const TXmlTransform transform(style, access);
        // The encoding is stored before the transform runs, so the caller receives it even when
        // applying fails.
        if (encoding)
            *encoding = transform.OutputEncoding();
        return TReportGenerator::UndoAmpersands(transform.Apply(data, control));
    } catch (const EPalvaneError& error) {
        // The failure is rethrown with the template's file name added, while the original class
        // name is kept.
        throw EPalvaneError(QStringLiteral("The document template \"%1\" could not be applied: %2")
                                .arg(QFileInfo(templateFile).fileName(), error.Message()),
                            error.ClassName());
    }
}

// Whether the data names a player of databaseFile (not just the placeholder, id -1).
bool HasPlayersOf(const TXmlDocument& data, const QString& databaseFile) {
    // Paths are compared after cleanPath, so "a/./b.db" matches "a/b.db". An empty databaseFile,
    // meaning no database is open, never matches.
    const QString written =
        data.SelectSingleNode(QStringLiteral("/document/documentinformation/database")).Text();
    if (databaseFile.isEmpty() || QDir::cleanPath(written) != QDir::cleanPath(databaseFile))
        return false;
    return !data.SelectSingleNode(QStringLiteral(
                                      "/document/players/player[normalize-space(information/id)"
                                      " != '-1']"))
                .IsNull();
}

// A Cancel that came between the steps stops the run before anything is written.
void StopIfCancelled(TXmlRunControl* control) {
    // A null control can never be cancelled.
    if (control == nullptr || !control->IsCancelled())
        return;
    // Marking the stop as Cancelled lets the view tell a user's cancel apart from other failures
    // and skip the error message.
    control->SetStopped(TXmlRunControl::TStop::Cancelled);
    throw EPalvaneError(control->StopMessage(), QStringLiteral("EXmlError"));
}

} // namespace

TXmlFileAccess TReportGenerator::TemplateAccess() const {
    // The data file is the only file outside the templates folder that a template may read.
    return TXmlFileAccess().AllowFolder(TemplatesFolder()).AllowFile(DataFile());
}

QString TReportGenerator::Render(const QString& templateFile, const QString& dataFile,
                                 const TXmlFileAccess& access, TXmlRunControl* control,
                                 QString* encoding) {
    return Apply(templateFile, LoadData(dataFile), access, control, encoding);
}

bool TReportGenerator::Generate(const QString& templateFile, const QString& databaseFile,
                                TXmlRunControl* control) const {
    // A missing data file returns false before anything is loaded, so no error is thrown.
    if (!QFile::exists(DataFile()))
        return false;
    const TXmlDocument data = LoadData(DataFile());
    StopIfCancelled(control);
    if (!HasPlayersOf(data, databaseFile))
        return false;
    QString encoding;
    const QString text = Apply(templateFile, data, TemplateAccess(), control, &encoding);
    StopIfCancelled(control);
    const QByteArray lines = ToLines(text, encoding);
    StopIfCancelled(control); // the last moment the old document can stay
    // The Export folder is created in case it does not exist yet.
    QDir().mkpath(QFileInfo(HtmlFile()).path());
    ExportFile::Write(HtmlFile(), lines);
    return true;
}

bool TReportGenerator::KeepDocumentOf(const QString& databaseFile) const {
    if (!QFile::exists(HtmlFile()))
        return false;
    bool own = false;
    try {
        // Any std::exception from reading leaves own false, so the document is removed.
        own = TKIVXMLImport::IsOfDatabase(DataFile(), databaseFile);
    } catch (const std::exception&) {
        // unreadable: nobody can tell whose players the document shows
    }
    if (!own)
        QFile::remove(HtmlFile());
    return own;
}
