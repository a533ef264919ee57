#pragma once

#include <QMessageBox>
#include <QString>

#include <exception>
#include <functional>

class QWidget;

// Every message box of the program goes through here, so that tests can answer them
// without a modal loop: a hook set with SetHook sees each box instead of the user.
class TMessageDialogs {
public:
    struct TMessage {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        // The button Enter presses; none: the box's own choice.
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };
    // Gives the button the "user" pressed.
    using THook = std::function<QMessageBox::StandardButton(const TMessage&)>;

    // Shows the box (or hands it to the hook) and gives the pressed button.
    static QMessageBox::StandardButton Show(const TMessage& message, QWidget* parent = nullptr);

    // A plain information box captioned "Palvane".
    static void ShowMessage(const QString& text, QWidget* parent = nullptr);
    // A yes/no question captioned "Palvane"; true for yes. With safeDefault, Enter answers
    // No: for questions whose yes loses data.
    static bool Ask(const QString& text, QWidget* parent = nullptr, bool safeDefault = false);

    // The application's default handler: "Palvane", the error's text, a stop icon.
    static void ShowException(const std::exception& error, QWidget* parent = nullptr);

    // For errors a form catches: the context, a line break, the error's message, a blank
    // and the error's class name.
    static void ShowError(const QString& context, const std::exception& error,
                          QWidget* parent = nullptr);
    static QString ErrorText(const QString& context, const std::exception& error);

    // The message text and class name of any exception (EPalvaneError or std).
    static QString MessageOf(const std::exception& error);
    static QString ClassNameOf(const std::exception& error);

    static void SetHook(THook hook);
};
