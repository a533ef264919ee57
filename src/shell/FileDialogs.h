#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// Every open and save dialog of the program goes through here, beside the message boxes,
// so that tests answer them without reaching into the dialog's widgets. A save dialog
// asks before replacing an existing file.
class TFileDialogs {
public:
    struct TRequest {
        bool save = false;
        QString caption;
        QString folder;
        QString filter;
        QString defaultSuffix;
        // Off when the caller asks itself before replacing a file (the hook never asks).
        bool confirmOverwrite = true;
        // The print dialog (SetUpPrinter); a hook's answer is the PDF file printed into.
        bool print = false;
    };
    // Gives the chosen file, or the empty text for a cancelled dialog.
    using THook = std::function<QString(const TRequest&)>;

    // A save dialog's request: its caption, filter and the suffix a name without one gets.
    static TRequest SaveRequest(const QString& caption, const QString& filter,
                                const QString& defaultSuffix);

    static QString GetSaveFileName(const TRequest& request, QWidget* parent = nullptr);
    static QString GetOpenFileName(const TRequest& request, QWidget* parent = nullptr);
    // The print dialog on the printer; true when the user confirms. Under a hook the
    // printer prints into the file answered (as a PDF); the empty answer cancels.
    static bool SetUpPrinter(QPrinter& printer, const TRequest& request, QWidget* parent = nullptr);

    static void SetHook(THook hook);
};
