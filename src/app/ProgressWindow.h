#pragma once

#include <QString>

// What TProgress needs of its window. The GUI's window repaints the changed control and
// the window and then lets pending window messages through after every change.
class IProgressWindow {
public:
    virtual ~IProgressWindow() = default;

    virtual bool IsShown() const = 0;
    // Makes the window visible without making it modal.
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
    // While false the window takes the focus back whenever it loses it.
    virtual void SetMayLoseFocus(bool value) = 0;

    virtual void SetTitleText(const QString& text) = 0;
    virtual void SetSubTitleText(const QString& text) = 0;
    virtual void SetStatusText(const QString& text) = 0;
    virtual void SetBarMaximum(int maximum) = 0;
    virtual int BarMaximum() const = 0;
    virtual void SetBarPosition(int position) = 0;
    virtual void SetPercentageText(const QString& text) = 0;

    // A Cancel button for work that can stop part-way; showing it clears an earlier press.
    // A window without one never reports a press.
    virtual void SetCancelShown(bool shown) { (void)shown; }
    // True once the user pressed Cancel (or Escape) while it was shown.
    virtual bool CancelPressed() const { return false; }
};
