/*
 * Every message box of the program goes through Show: the helpers fill in icon, caption, text and
 * buttons, and Show either passes the message to an installed hook, returning its answer, or runs
 * a modal QMessageBox. Error texts come from MessageOf and ClassNameOf, which prefer the program's
 * own error type.
 */
#include "shell/MessageDialogs.h"

#include "platform/PalvaneError.h"

#include <QApplication>

namespace {
// Empty until SetHook installs one; while it is set, no box is shown.
TMessageDialogs::THook g_hook;

const QString Caption = QStringLiteral("Palvane");
} // namespace

QMessageBox::StandardButton TMessageDialogs::Show(const TMessage& message, QWidget* parent) {
    if (g_hook)
        return g_hook(message);
    // Without a parent the box goes over the active window, which may itself be null.
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(message.icon, message.caption, message.text, message.buttons, parent);
    if (message.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(message.defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void TMessageDialogs::ShowMessage(const QString& text, QWidget* parent) {
    Show({QMessageBox::Information, Caption, text, QMessageBox::Ok}, parent);
}

bool TMessageDialogs::Ask(const QString& text, QWidget* parent, bool safeDefault) {
    // With safeDefault, Enter answers No; otherwise the box picks its own default.
    return Show({QMessageBox::Question, Caption, text, QMessageBox::Yes | QMessageBox::No,
                 safeDefault ? QMessageBox::No : QMessageBox::NoButton},
                parent) == QMessageBox::Yes;
}

void TMessageDialogs::ShowException(const std::exception& error, QWidget* parent) {
    Show({QMessageBox::Critical, Caption, MessageOf(error), QMessageBox::Ok}, parent);
}

void TMessageDialogs::ShowError(const QString& context, const std::exception& error,
                                QWidget* parent) {
    Show({QMessageBox::Critical, Caption, ErrorText(context, error), QMessageBox::Ok}, parent);
}

QString TMessageDialogs::ErrorText(const QString& context, const std::exception& error) {
    // Gives the context, a line break, then the message and class name separated by a space; a
    // standard exception ends in "Exception".
    return context + "\n" + MessageOf(error) + " " + ClassNameOf(error);
}

QString TMessageDialogs::MessageOf(const std::exception& error) {
    if (const auto* own = dynamic_cast<const EPalvaneError*>(&error))
        return own->Message();
    // Any other exception's what() text is decoded with the local 8-bit encoding.
    return QString::fromLocal8Bit(error.what());
}

QString TMessageDialogs::ClassNameOf(const std::exception& error) {
    if (const auto* own = dynamic_cast<const EPalvaneError*>(&error))
        return own->ClassName();
    return QStringLiteral("Exception");
}

void TMessageDialogs::SetHook(THook hook) {
    g_hook = std::move(hook);
}
