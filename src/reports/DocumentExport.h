#pragma once

#include "shell/FileDialogs.h"

#include <QDate>
#include <QString>

class QWidget;
class TBrowserView;

// Saving a shown document under a name of the user's choice: the program's save dialog
// with a name taken from the document, and a question before a file is replaced.
class TDocumentExport {
public:
    // "Phone list 2024-05-01": the title, made fit for a file name, and the date; a
    // document without a title is called "Document".
    static QString ProposedName(const QString& title, const QDate& date);
    // The title of the page the browser shows; empty when the page has none (the engine
    // then names it after its address).
    static QString PageTitle(const TBrowserView& browser);

    // The save dialog; an existing file is replaced only when the user says so. Empty
    // when the user cancels or keeps the file.
    static QString AskFileName(TFileDialogs::TRequest request, QWidget* parent);

    // Asks for a PDF file, starting in folder with the proposed name of the shown page,
    // and saves the page there.
    static void SaveAsPdf(TBrowserView& browser, const QString& folder, QWidget* parent);
};
