/*
 * Lets GUI tests answer modal dialogs and progress windows that block in exec(), by polling with
 * QTimers that fire inside those dialogs' own event loops. WhenModalOf starts a 10 ms poll that
 * acts on the first wanted active modal widget. It then arms a one-shot guard that checks the
 * dialog closed; a time-out on either adds a test failure and closes the modals. Every such timer
 * is listed in thePending, so PendingModalWaits can count the active ones and CancelModalWaits can
 * stop them all between tests. TProgressCanceller polls the top-level widgets on a timer of its
 * own.
 */
#include "support/GuiTestHelpers.h"

#include <QDialog>
#include <QProgressDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace GuiTestHelpers {

namespace {

// QPointer entries turn null once their timer is deleted, so deleted timers are skipped; the list
// is emptied only by CancelModalWaits.
std::vector<QPointer<QTimer>> thePending;

void CloseModals() {
    // Innermost first; a dialog that ignores reject is hidden.
    for (int i = 0; i < 20; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
    }
}

QTimer* NewPoll() {
    // Parented to the application, so a timer that is never cancelled is still deleted with it.
    auto* timer = new QTimer(qApp);
    thePending.push_back(timer);
    return timer;
}

} // namespace

void WhenModalOf(const char* typeName, std::function<bool(QWidget*)> isWanted,
                 std::function<void(QWidget*)> action, int timeoutMs) {
    QTimer* timer = NewPoll();
    // Shared, so every copy of the lambda reads the one clock started here.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const QString name = QString::fromLatin1(typeName);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && isWanted(modal)) {
            // Stopped before the action runs, so each wait acts once even if the action spins an
            // event loop.
            timer->stop();
            timer->deleteLater();
            // Watch the answered dialog: still open after the time-out means the answer
            // did not close it.
            QPointer<QWidget> answered = modal;
            action(modal);
            if (answered && answered->isVisible()) {
                QTimer* guard = NewPoll();
                guard->setSingleShot(true);
                QObject::connect(guard, &QTimer::timeout, [guard, answered, name] {
                    guard->deleteLater();
                    if (answered && answered->isVisible()) {
                        ADD_FAILURE() << name.toStdString() << " still open after its answer";
                        CloseModals();
                    }
                });
                guard->start(timeoutMs);
            }
            return;
        }
        // With timeoutMs 10000 this gives about 1000 checks, 10 ms apart, before the wait fails.
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no " << name.toStdString() << " came up within " << timeoutMs
                          << " ms";
            CloseModals();
        }
    });
    timer->start(10);
}

int PendingModalWaits() {
    int pending = 0;
    for (const QPointer<QTimer>& timer : thePending)
        if (timer && timer->isActive())
            ++pending;
    return pending;
}

void CancelModalWaits() {
    for (const QPointer<QTimer>& timer : thePending)
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
    thePending.clear();
}

TProgressCanceller::TProgressCanceller(const QString& name) : m_poll(new QTimer) {
    // m_poll has no parent and is deleted by the destructor, so the captured this never outlives
    // the object. A value above 0 means the work has reported a step. minimumDuration is read
    // before cancel so the test can check it afterwards.
    QObject::connect(m_poll, &QTimer::timeout, [this, name] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(widget);
                progress && progress->objectName() == name && progress->value() > 0) {
                m_minimumDuration = progress->minimumDuration();
                progress->cancel();
                m_pressed = true;
                m_poll->stop();
                return;
            }
    });
    // An interval of 0 checks on every pass of whatever event loop is running, including the
    // progress dialog's.
    m_poll->start(0);
}

TProgressCanceller::~TProgressCanceller() {
    delete m_poll;
}

} // namespace GuiTestHelpers
