/*
 * Routes every address opening through one file-level hook, falling back to QDesktopServices when
 * none is set. SetHook wraps a void hook so that it always reports success. SetCheckedHook stores
 * a hook that can report failure, which lets a test reach the message path in OpenUrlOrTell
 * without launching anything.
 */
#include "shell/Desktop.h"

#include "shell/MessageDialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace {
TDesktop::TCheckedHook g_hook;
}

bool TDesktop::OpenUrl(const QUrl& url) {
    if (g_hook)
        return g_hook(url);
    return QDesktopServices::openUrl(url);
}

bool TDesktop::OpenUrlOrTell(const QUrl& url, QWidget* parent) {
    if (OpenUrl(url))
        return true;
    TMessageDialogs::ShowMessage(
        QCoreApplication::translate("TDesktop",
                                    "Palvane could not open \"%1\". No program to open it "
                                    "(such as a web browser) is set up on this computer.")
            .arg(url.toDisplayString()),
        parent);
    return false;
}

void TDesktop::SetHook(THook hook) {
    if (!hook) {
        g_hook = {};
        return;
    }
    g_hook = [hook = std::move(hook)](const QUrl& url) {
        hook(url);
        return true;
    };
}

void TDesktop::SetCheckedHook(TCheckedHook hook) {
    g_hook = std::move(hook);
}
