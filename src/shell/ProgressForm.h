#pragma once

#include "app/ProgressWindow.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The shared progress window of long operations. Non-modal; while progress is shown it
// takes the focus back whenever another window of the program takes it. Every change
// repaints at once and lets pending events through, since the work runs on this thread.
class TProgressForm : public QDialog, public IProgressWindow {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* parent = nullptr);

    bool IsShown() const override;
    void ShowWindow() override;
    void HideWindow() override;
    void SetMayLoseFocus(bool value) override { m_mayLoseFocus = value; }
    bool MayLoseFocus() const { return m_mayLoseFocus; }

    void SetTitleText(const QString& text) override;
    void SetSubTitleText(const QString& text) override;
    void SetStatusText(const QString& text) override;
    void SetBarMaximum(int maximum) override;
    int BarMaximum() const override { return m_maximum; }
    void SetBarPosition(int position) override;
    void SetPercentageText(const QString& text) override;
    void SetCancelShown(bool shown) override;
    bool CancelPressed() const override { return m_cancelPressed; }

    QLabel* HeaderLabel = nullptr;
    QLabel* SubHeaderLabel = nullptr;
    QLabel* HeaderImage = nullptr;
    QLabel* StatusStaticLabel = nullptr;
    QLabel* StatusDynamisLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* PercentageLabel = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Refresh(QWidget* changed);
    void CancelButtonClick();

    bool m_mayLoseFocus = true;
    int m_maximum = 100;
    bool m_cancelPressed = false;
};
