/*
 * Works out the name offered when a shown document is saved, and asks where to save it. SaveAsPdf
 * takes the page's title from PageTitle and turns it into a file name with ProposedName. It passes
 * that name to AskFileName as where the dialog starts, and hands a confirmed name to the browser's
 * own PDF save. AskFileName asks the overwrite question itself, so an existing file is replaced
 * only after an explicit Yes.
 */
#include "reports/DocumentExport.h"

#include "reports/BrowserView.h"
#include "shell/MessageDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QWebEngineView>

QString TDocumentExport::ProposedName(const QString& title, const QDate& date) {
    // The title comes from a template: it names a file in the folder, never another folder.
    static const QRegularExpression unfit(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]+"));
    // Each run of path, wildcard, quote or control characters becomes one blank, and the blanks
    // are then folded: "Lists/Phone:list" gives "Lists Phone list".
    QString name = title.simplified().replace(unfit, QStringLiteral(" ")).simplified();
    // Leading dots and blanks go one at a time, so ". .list" becomes "list".
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1); // no hidden file
    // Cut to 100 characters, then trimmed again, since the cut may end on a blank.
    name = name.left(100).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Document");
    return name + QLatin1Char(' ') + date.toString(Qt::ISODate);
}

QString TDocumentExport::PageTitle(const TBrowserView& browser) {
    const QString title = browser.View()->title().trimmed();
    const QUrl url = browser.Url();
    // A page without a title of its own gets its address or file name as title from the engine.
    // Any of these forms counts as no title, so "report.html" is never offered as a name.
    for (const QString& address : {url.toString(), url.toDisplayString(), url.fileName(),
                                   url.toLocalFile(), QFileInfo(url.toLocalFile()).fileName(),
                                   url.toString(QUrl::RemoveScheme)})
        if (title == address)
            return {};
    return title;
}

QString TDocumentExport::AskFileName(TFileDialogs::TRequest request, QWidget* parent) {
    // Asked here, not by the dialog, so every way of answering it asks the same.
    request.confirmOverwrite = false;
    const QString chosen = TFileDialogs::GetSaveFileName(request, parent);
    // An empty answer means the user cancelled, and a name that does not exist yet needs no
    // question.
    if (chosen.isEmpty() || !QFileInfo::exists(chosen))
        return chosen;
    const QMessageBox::StandardButton answer = TMessageDialogs::Show(
        {QMessageBox::Warning, request.caption,
         QStringLiteral("%1 already exists.\nDo you want to replace it?")
             .arg(QFileInfo(chosen).fileName()),
         QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
        parent);
    // No is the default button, so Enter keeps the existing file.
    return answer == QMessageBox::Yes ? chosen : QString();
}

void TDocumentExport::SaveAsPdf(TBrowserView& browser, const QString& folder, QWidget* parent) {
    // The folder is made first so that the dialog can open in it.
    QDir().mkpath(folder);
    TFileDialogs::TRequest request;
    request.caption = QObject::tr("Save as PDF");
    request.folder = QDir(folder).filePath(
        ProposedName(PageTitle(browser), QDate::currentDate()) + QStringLiteral(".pdf"));
    request.filter = QObject::tr("PDF files (*.pdf)");
    request.defaultSuffix = QStringLiteral("pdf");
    const QString fileName = AskFileName(request, parent);
    if (!fileName.isEmpty())
        browser.SaveAsPdf(fileName);
}
