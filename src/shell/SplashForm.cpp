/*
 * Draws the start-up window and keeps at most one of it in g_instance. Create frees any earlier
 * one, builds a new one and sets the wait cursor. The destructor clears g_instance, so after Free,
 * Instance gives nullptr and ShowStatus does nothing.
 */
#include "shell/SplashForm.h"

#include "shell/DataModule1.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

namespace {
TSplashForm* g_instance = nullptr;
}

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setFixedSize(502, 302);
    setStyleSheet("TSplashForm { background: white; }");
    setAttribute(Qt::WA_StyledBackground);

    auto* frame = new QLabel(this);
    frame->setGeometry(0, 0, 502, 302);
    frame->setStyleSheet("border: 2px solid #0F3063; background: white;");

    auto* picture = new QLabel(this);
    // Inset by the frame's 2-pixel border on each side: 502 - 2*2 = 498 by 302 - 2*2 = 298.
    picture->setGeometry(2, 2, 498, 298);
    picture->setPixmap(TDataModule1::Icon("splash").pixmap(QSize(498, 298)));

    StatusLabel = new QLabel(tr("Initializing Splash"), this);
    // The status line lies over the picture near its bottom edge, with a transparent background.
    StatusLabel->setGeometry(2, 266, 498, 30);
    StatusLabel->setAlignment(Qt::AlignCenter);
    QFont font = StatusLabel->font();
    font.setBold(true);
    StatusLabel->setFont(font);
    StatusLabel->setStyleSheet("color: #0F3063; background: transparent;");

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TSplashForm::~TSplashForm() {
    if (g_instance == this)
        g_instance = nullptr;
}

TSplashForm* TSplashForm::Create() {
    Free();
    g_instance = new TSplashForm;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return g_instance;
}

TSplashForm* TSplashForm::Instance() {
    return g_instance;
}

void TSplashForm::Free() {
    delete g_instance;
}

void TSplashForm::ShowStatus(const QString& text) {
    if (g_instance)
        g_instance->SetStatus(text);
}

QString TSplashForm::Status() const {
    return StatusLabel->text();
}

void TSplashForm::SetStatus(const QString& text) {
    StatusLabel->setText(text);
    StatusLabel->repaint();
    QCoreApplication::processEvents();
}
