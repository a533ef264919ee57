#pragma once

#include <QUrl>

#include <functional>

class QWidget;

// Opens web addresses and local documents with the desktop's default program. Tests
// replace the opener so that nothing is launched.
class TDesktop {
public:
    using THook = std::function<void(const QUrl&)>;
    // A hook that tells whether it could open the address.
    using TCheckedHook = std::function<bool(const QUrl&)>;

    // False when the desktop has no program for the address (no browser installed); the
    // caller tells the user.
    static bool OpenUrl(const QUrl& url);
    // Opens it, or tells the user in a message box that it cannot be opened.
    static bool OpenUrlOrTell(const QUrl& url, QWidget* parent = nullptr);
    static void SetHook(THook hook);
    static void SetCheckedHook(TCheckedHook hook);
};
