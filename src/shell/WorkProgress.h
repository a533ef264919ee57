#pragma once

#include <QProgressDialog>
#include <QString>

#include <functional>

class QWidget;

// The progress window of long work done on the interface thread (exports, copies of a
// database file): application-modal, shown once the work has taken half a second, with
// Cancel. The work reports between its steps and stops when told to.
class TWorkProgress {
public:
    // name: the window's object name; maximum: the steps of the whole work (0 when only
    // the end is known).
    TWorkProgress(const QString& name, const QString& title, const QString& label,
                  qint64 maximum, QWidget* parent);
    TWorkProgress(const TWorkProgress&) = delete;
    TWorkProgress& operator=(const TWorkProgress&) = delete;

    // Moves the bar, lets the window paint and take a Cancel; false once Cancel was
    // pressed.
    bool Step(qint64 done);
    // For work that learns its size once under way.
    void SetMaximum(qint64 maximum);
    // The same as a callback of the exporters and copies: (done, total) -> go on.
    std::function<bool(qint64 done, qint64 total)> Callback();
    bool Cancelled() const { return m_dialog.wasCanceled(); }

private:
    QProgressDialog m_dialog;
    // The bar's steps are ints: large totals are scaled down to fit.
    qint64 m_scale = 1;
};
