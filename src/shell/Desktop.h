#pragma once

#include <QUrl>

#include <functional>

// Opens web addresses and local documents with the desktop's default program. Tests
// replace the opener so that nothing is launched.
class TDesktop {
public:
    using THook = std::function<void(const QUrl&)>;

    static void OpenUrl(const QUrl& url);
    static void SetHook(THook hook);
};
