#pragma once

#include "app/ProgressWindow.h"

// A progress window without a screen: it only records what it was told. Serves until the
// GUI installs its real window, and lets tests read the state.
class THeadlessProgressWindow : public IProgressWindow {
public:
    bool IsShown() const override { return shown; }
    void ShowWindow() override;
    void HideWindow() override { shown = false; }
    void SetMayLoseFocus(bool value) override { mayLoseFocus = value; }

    void SetTitleText(const QString& text) override { title = text; }
    void SetSubTitleText(const QString& text) override { subTitle = text; }
    void SetStatusText(const QString& text) override { status = text; }
    void SetBarMaximum(int value) override { maximum = value; }
    int BarMaximum() const override { return maximum; }
    void SetBarPosition(int value) override { position = value; }
    void SetPercentageText(const QString& text) override { percentage = text; }
    void SetCancelShown(bool value) override {
        cancelShown = value;
        cancelPressed = false;
    }
    bool CancelPressed() const override { return cancelShown && cancelPressed; }

    bool shown = false;
    int showCount = 0; // how often the window was made visible
    bool mayLoseFocus = true;
    QString title = QStringLiteral("...");
    QString subTitle = QStringLiteral("...");
    QString status = QStringLiteral("...");
    int maximum = 100;
    int position = 0;
    QString percentage = QStringLiteral("0 %");
    bool cancelShown = false;
    bool cancelPressed = false; // a test presses Cancel by setting it
};
