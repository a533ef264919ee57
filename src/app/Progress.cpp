/*
 * Drives one IProgressWindow, which is a headless window until SetWindow installs another. The
 * text setters show the window first and hold its focus; SetPosition needs a non-zero maximum.
 * HideProgress hides the Cancel button and the window. Percentage builds the label with exact
 * integer rounding, ties going to the even value.
 */
#include "app/Progress.h"

#include "app/HeadlessProgressWindow.h"

TProgress::TProgress() : m_window(std::make_unique<THeadlessProgressWindow>()) {}

TProgress::~TProgress() = default;

void TProgress::SetWindow(std::unique_ptr<IProgressWindow> window) {
    // A null window is ignored, so m_window is never null and every call below may dereference it.
    if (window)
        m_window = std::move(window);
}

void TProgress::ShowIfHidden() {
    if (m_window->IsShown())
        return;
    // While the window is shown it takes the focus back; HideProgress allows it to lose focus
    // again.
    m_window->SetMayLoseFocus(false);
    m_window->ShowWindow();
}

void TProgress::SetTitle(const QString& text) {
    ShowIfHidden();
    m_window->SetTitleText(text);
}

void TProgress::SetSubTitle(const QString& text) {
    ShowIfHidden();
    m_window->SetSubTitleText(text);
}

void TProgress::SetStatus(const QString& text) {
    ShowIfHidden();
    m_window->SetStatusText(text);
}

void TProgress::SetMaximum(int maximum) {
    m_window->SetBarMaximum(maximum);
}

void TProgress::SetPosition(int position) {
    // The maximum is read back from the window, so SetMaximum(0) makes later positions do nothing
    // until a non-zero maximum is set.
    const int maximum = m_window->BarMaximum();
    if (maximum == 0)
        return;
    m_window->SetBarPosition(position);
    m_window->SetPercentageText(QString::number(Percentage(position, maximum)) + '%');
}

void TProgress::HideProgress() {
    m_window->SetCancelShown(false);
    m_window->SetMayLoseFocus(true);
    m_window->HideWindow();
}

void TProgress::SetCancellable(bool cancellable) {
    m_window->SetCancelShown(cancellable);
}

bool TProgress::CancelRequested() const {
    return m_window->CancelPressed();
}

int TProgress::Percentage(int position, int maximum) {
    if (maximum == 0)
        return 0;
    // Exact integer arithmetic: a double would misjudge halves such as 0.5 %.
    qint64 numerator = qint64(position) * 100;
    qint64 denominator = maximum;
    // The signs are normalised so the denominator is positive: (1, -4) becomes -100 / 4.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    qint64 quotient = numerator / denominator;
    qint64 remainder = numerator % denominator;
    // C++ division truncates toward zero, so -7 / 4 gives -1 remainder -3; this turns it into -2
    // remainder 1.
    if (remainder < 0) { // floor division
        --quotient;
        remainder += denominator;
    }
    // Ties go to the even quotient. 1 of 200 gives 100 / 200 = 0 remainder 100, a tie, and 0
    // stays. 3 of 200 gives 1 remainder 100, a tie with an odd 1, so it becomes 2.
    if (2 * remainder > denominator || (2 * remainder == denominator && quotient % 2 != 0))
        ++quotient;
    return int(quotient);
}
