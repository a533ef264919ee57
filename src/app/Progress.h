#pragma once

#include "app/ProgressWindow.h"

#include <QString>

#include <memory>

// Reports the progress of a long operation in the shared, non-modal progress window.
// The text operations show the window when it is hidden.
class TProgress {
public:
    // Starts with a THeadlessProgressWindow.
    TProgress();
    ~TProgress();

    // The GUI installs the real window; TProgress owns it from then on.
    void SetWindow(std::unique_ptr<IProgressWindow> window);
    IProgressWindow& Window() const { return *m_window; }

    void SetTitle(const QString& text);
    void SetSubTitle(const QString& text);
    void SetStatus(const QString& text);
    void SetMaximum(int maximum);
    // Sets the bar and the percentage label ("12%"); nothing happens while the maximum is 0.
    void SetPosition(int position);
    // Hides the window, and its Cancel button.
    void HideProgress();

    // Offers Cancel for the work under way (until HideProgress); the work asks
    // CancelRequested between its steps and stops there.
    void SetCancellable(bool cancellable);
    bool CancelRequested() const;

    // position / maximum * 100 rounded to the nearest integer, halves to the even one.
    static int Percentage(int position, int maximum);

private:
    void ShowIfHidden();

    std::unique_ptr<IProgressWindow> m_window;
};
