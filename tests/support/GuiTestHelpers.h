#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>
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

// Presses Cancel of the progress window (a QProgressDialog) with the object name once its
// work has reported a first step, as a user does while the work runs. Watches for as long
// as it lives.
class TProgressCanceller {
public:
    explicit TProgressCanceller(const QString& name);
    ~TProgressCanceller();
    TProgressCanceller(const TProgressCanceller&) = delete;
    TProgressCanceller& operator=(const TProgressCanceller&) = delete;

    bool Pressed() const { return m_pressed; }
    // The pressed window's delay before it shows itself, in milliseconds; -1 before.
    int MinimumDuration() const { return m_minimumDuration; }

private:
    QTimer* m_poll;
    bool m_pressed = false;
    int m_minimumDuration = -1;
};

// The waits still running: those whose dialog has not come up yet, and the checks that
// an answered dialog closed.
int PendingModalWaits();

// Stops every wait still pending (the fixture's tear-down), so none reaches the next test.
void CancelModalWaits();

} // namespace GuiTestHelpers
