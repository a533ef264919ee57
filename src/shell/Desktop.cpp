#include "shell/Desktop.h"

#include <QDesktopServices>

namespace {
TDesktop::THook g_hook;
}

void TDesktop::OpenUrl(const QUrl& url) {
    if (g_hook)
        g_hook(url);
    else
        QDesktopServices::openUrl(url);
}

void TDesktop::SetHook(THook hook) {
    g_hook = std::move(hook);
}
