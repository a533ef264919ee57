/*
 * Builds the progress dialog and keeps it current while long work runs on the GUI thread. Each
 * setter changes one widget and calls Refresh, which repaints when visible and always processes
 * pending events, so Cancel presses reach CancelPressed during the work. changeEvent brings the
 * window back to the front unless SetMayLoseFocus(true) allows it to lose focus. closeEvent and
 * the Escape key keep the user from dismissing it.
 */
#include "shell/ProgressForm.h"

#include "shell/DataModule1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

TProgressForm::TProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle("Palvane");
    setModal(false);
    setCursor(Qt::WaitCursor);
    setFixedSize(456, 209);

    HeaderImage = new QLabel(this);
    HeaderImage->setFixedSize(32, 32);
    HeaderImage->setPixmap(TDataModule1::Icon("database16").pixmap(32, 32));

    HeaderLabel = new QLabel("...", this);
    QFont title("Trebuchet MS", 24);
    title.setBold(true);
    HeaderLabel->setFont(title);

    SubHeaderLabel = new QLabel("...", this);
    QFont sub("Tahoma");
    sub.setBold(true);
    SubHeaderLabel->setFont(sub);
    for (QLabel* label : {HeaderLabel, SubHeaderLabel})
        label->setStyleSheet("color: grey;");

    StatusStaticLabel = new QLabel(tr("Status:"), this);
    StatusDynamisLabel = new QLabel("...", this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, m_maximum);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    PercentageLabel = new QLabel("0 %", this);
    PercentageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PercentageLabel->setMinimumWidth(40);

    // Shown only for work that can stop part-way.
    CancelButton = new QPushButton(tr("Cancel"), this);
    // The window shows a wait cursor; the button gets the arrow so it reads as clickable.
    CancelButton->setCursor(Qt::ArrowCursor);
    CancelButton->hide();
    connect(CancelButton, &QPushButton::clicked, this, &TProgressForm::CancelButtonClick);

    auto* layout = new QGridLayout(this);
    layout->addWidget(HeaderImage, 0, 0, Qt::AlignVCenter);
    layout->addWidget(HeaderLabel, 0, 1, 1, 2);
    layout->addWidget(SubHeaderLabel, 1, 1, 1, 2);
    layout->addWidget(StatusStaticLabel, 2, 0, 1, 2);
    layout->addWidget(StatusDynamisLabel, 3, 0, 1, 3);
    layout->addWidget(ProgressBar, 4, 0, 1, 2);
    layout->addWidget(PercentageLabel, 4, 2);
    layout->addWidget(CancelButton, 5, 2, Qt::AlignRight | Qt::AlignBottom);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(5, 1);
}

bool TProgressForm::IsShown() const {
    return isVisible();
}

void TProgressForm::ShowWindow() {
    show();
    raise();
    activateWindow();
    Refresh(this);
}

void TProgressForm::HideWindow() {
    hide();
}

void TProgressForm::SetTitleText(const QString& text) {
    HeaderLabel->setText(text);
    Refresh(HeaderLabel);
}

void TProgressForm::SetSubTitleText(const QString& text) {
    SubHeaderLabel->setText(text);
    Refresh(SubHeaderLabel);
}

void TProgressForm::SetStatusText(const QString& text) {
    StatusDynamisLabel->setText(text);
    Refresh(StatusDynamisLabel);
}

void TProgressForm::SetBarMaximum(int maximum) {
    // m_maximum keeps whatever is given, even 0 or less, so BarMaximum reports it while the bar
    // keeps its last positive range.
    m_maximum = maximum;
    // A range of 0..0 would turn the bar into a busy indicator; positions are ignored
    // while the maximum is 0, so the bar keeps its range until a real one comes.
    if (maximum > 0)
        ProgressBar->setRange(0, maximum);
    Refresh(ProgressBar);
}

void TProgressForm::SetBarPosition(int position) {
    // Clamped to the bar's current range: with a maximum of 50, a position of 70 shows 50 and -5
    // shows 0.
    ProgressBar->setValue(qBound(0, position, ProgressBar->maximum()));
    Refresh(ProgressBar);
}

void TProgressForm::SetPercentageText(const QString& text) {
    PercentageLabel->setText(text);
    Refresh(PercentageLabel);
}

void TProgressForm::SetCancelShown(bool shown) {
    // Each call starts a fresh cancel state: the flag is cleared and the button enabled again
    // after an earlier press.
    m_cancelPressed = false;
    CancelButton->setEnabled(true);
    CancelButton->setVisible(shown);
    Refresh(CancelButton);
}

void TProgressForm::CancelButtonClick() {
    // Escape also lands here, so with the button hidden it cancels nothing.
    if (!CancelButton->isVisible())
        return;
    m_cancelPressed = true;
    // Pressed once is enough: the work stops at its next step.
    CancelButton->setEnabled(false);
}

void TProgressForm::Refresh(QWidget* changed) {
    if (isVisible()) {
        changed->repaint();
        repaint();
    }
    // Runs even while hidden, so clicks and other events keep arriving during the work.
    QCoreApplication::processEvents();
}

void TProgressForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Acts only when the window lost activation while shown and is not allowed to lose focus.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !m_mayLoseFocus &&
        isVisible()) {
        // Taken back after the activation change has settled.
        QTimer::singleShot(0, this, [this] {
            // A modal box (an error during the operation) must keep the focus, or the two
            // windows would take it from each other forever.
            QWidget* modal = QApplication::activeModalWidget();
            // Checked again because the state may differ by the time the timer fires.
            if (!m_mayLoseFocus && isVisible() && !isActiveWindow() && (!modal || modal == this)) {
                raise();
                activateWindow();
            }
        });
    }
}

void TProgressForm::closeEvent(QCloseEvent* event) {
    // Only the operation that shows progress hides the window.
    event->ignore();
}

void TProgressForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // QDialog would reject and close on Escape; here Escape only asks to cancel.
        CancelButtonClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
