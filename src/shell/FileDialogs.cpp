/*
 * Sends the open, save and print dialogs through one file-level hook so that tests can answer
 * them; with no hook, Run builds a QFileDialog from the request. GetSaveFileName and
 * GetOpenFileName copy the request and force its save flag, so the caller's flag has no effect.
 */
#include "shell/FileDialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

TFileDialogs::THook theHook;

QString Run(TFileDialogs::TRequest request, QWidget* parent) {
    if (theHook)
        return theHook(request);
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // ExistingFile lets an open dialog pick only a file that exists; AnyFile lets a save dialog
    // name a new one.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (request.save && !request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    // A cancel and an empty selection both give the empty string, the same answer a hook gives for
    // a cancelled dialog.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

TFileDialogs::TRequest TFileDialogs::SaveRequest(const QString& caption, const QString& filter,
                                                const QString& defaultSuffix) {
    TRequest request;
    request.save = true;
    request.caption = caption;
    request.filter = filter;
    request.defaultSuffix = defaultSuffix;
    return request;
}

QString TFileDialogs::GetSaveFileName(const TRequest& request, QWidget* parent) {
    TRequest save = request;
    save.save = true;
    return Run(save, parent);
}

QString TFileDialogs::GetOpenFileName(const TRequest& request, QWidget* parent) {
    TRequest open = request;
    open.save = false;
    return Run(open, parent);
}

bool TFileDialogs::SetUpPrinter(QPrinter& printer, const TRequest& request, QWidget* parent) {
    if (theHook) {
        TRequest print = request;
        print.print = true;
        // The hook sees both print and save set, so it can answer with an output path. The printer
        // then writes a PDF to that path instead of opening the print dialog.
        print.save = true;
        const QString fileName = theHook(print);
        if (fileName.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fileName);
        return true;
    }
    QPrintDialog dialog(&printer, parent);
    if (!request.caption.isEmpty())
        dialog.setWindowTitle(request.caption);
    return dialog.exec() == QDialog::Accepted;
}

void TFileDialogs::SetHook(THook hook) {
    theHook = std::move(hook);
}
