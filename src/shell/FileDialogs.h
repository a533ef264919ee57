#pragma once

#include <QString>

#include <functional>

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
    };
    // Gives the chosen file, or the empty text for a cancelled dialog.
    using THook = std::function<QString(const TRequest&)>;

    static QString GetSaveFileName(const TRequest& request, QWidget* parent = nullptr);
    static QString GetOpenFileName(const TRequest& request, QWidget* parent = nullptr);

    static void SetHook(THook hook);
};
