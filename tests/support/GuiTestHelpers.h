#pragma once

#include <QApplication>
#include <QWidget>

#include <functional>

namespace GuiTestHelpers {

// Runs action on the next modal dialog of type T (checked every few milliseconds), so a
// test can answer a dialog that blocks in exec(). When none comes up within timeoutMs, or
// the dialog is still open timeoutMs after it came up, the test fails and every modal
// dialog is closed, so a missed answer never hangs the test until CTest's limit.
void WhenModalOf(const char* typeName, std::function<bool(QWidget*)> isWanted,
                 std::function<void(QWidget*)> action, int timeoutMs);

template <class T>
void WhenModal(std::function<void(T*)> action, int timeoutMs = 10000) {
    WhenModalOf(
        T::staticMetaObject.className(),
        [](QWidget* widget) { return qobject_cast<T*>(widget) != nullptr; },
        [action](QWidget* widget) { action(qobject_cast<T*>(widget)); }, timeoutMs);
}

// The waits still running: those whose dialog has not come up yet, and the checks that
// an answered dialog closed.
int PendingModalWaits();

// Stops every wait still pending (the fixture's tear-down), so none reaches the next test.
void CancelModalWaits();

} // namespace GuiTestHelpers
