#include "shell/WorkProgress.h"

#include <QCoreApplication>

#include <climits>

TWorkProgress::TWorkProgress(const QString& name, const QString& title, const QString& label,
                             qint64 maximum, QWidget* parent)
    : m_dialog(label, QCoreApplication::translate("TWorkProgress", "Cancel"), 0, 0, parent) {
    SetMaximum(maximum);
    m_dialog.setObjectName(name);
    m_dialog.setWindowTitle(title);
    m_dialog.setWindowModality(Qt::ApplicationModal);
    m_dialog.setMinimumDuration(500);
    m_dialog.setAutoReset(false);
    m_dialog.setAutoClose(false);
    // Starts the half second after which the window shows itself.
    m_dialog.setValue(0);
}

void TWorkProgress::SetMaximum(qint64 maximum) {
    m_scale = 1;
    while (maximum / m_scale > INT_MAX)
        m_scale *= 2;
    if (m_dialog.maximum() != int(maximum / m_scale))
        m_dialog.setMaximum(int(maximum / m_scale));
}

bool TWorkProgress::Step(qint64 done) {
    m_dialog.setValue(int(qMin(done / m_scale, qint64(m_dialog.maximum()))));
    // The window paints and its timers run before the progress shows; the user's input
    // waits for the progress window, which then takes it alone.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return !m_dialog.wasCanceled();
}

std::function<bool(qint64, qint64)> TWorkProgress::Callback() {
    return [this](qint64 done, qint64) { return Step(done); };
}
