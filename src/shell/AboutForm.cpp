/*
 * A fixed-width modal box with an icon, a bold title, the version, the web address from the
 * registry shown as a clickable line, and a small-print legal notice. The address label is a plain
 * QLabel rather than a real hyperlink: the dialog filters its hover and mouse-release events to
 * switch the cursor and colour and to open the address. ShowAbout builds the form on the stack and
 * runs it modally, so each call gets a fresh form that is gone once the box closes.
 */
#include "shell/AboutForm.h"

#include "app/Glo.h"
#include "app/KIVRegistry.h"
#include "shell/DataModule1.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

// The address is read only once, here; both the label's text and the click use this copy.
TAboutForm::TAboutForm(const TKIVRegistry& registry, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("About Palvane"));
    // Drops the context-help button that Qt adds to a dialog's title bar on some platforms.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_address = registry.ReadWebSiteAddress();

    auto* icon = new QLabel(this);
    icon->setPixmap(TDataModule1::Icon("palvane").pixmap(48, 48));

    TitleLabel = new QLabel(QString::fromUtf8("Palvane \u2122"), this);
    QFont titleFont("Tahoma", 13);
    titleFont.setBold(true);
    TitleLabel->setFont(titleFont);

    VersionLabel = new QLabel("ver. " + VersionText(), this);
    WebsiteLabel = new QLabel(tr("Palvane Website:"), this);

    LinkLabel = new QLabel(m_address, this);
    LinkLabel->setObjectName("LinkLabel");
    // Without this filter the dialog's eventFilter never sees the label's enter, leave and release
    // events, so the link would neither react to the mouse nor open anything.
    LinkLabel->installEventFilter(this);
    SetLinkColour("blue"); // a link, until the mouse has left it once

    LegalLabel =
        new QLabel(tr("Copyright \u00a9 Velmark. All rights reserved. This program is protected by "
                      "copyright law. Copying or distributing it, in whole or in part, without the "
                      "permission of the copyright holder is not allowed."),
                   this);
    LegalLabel->setWordWrap(true);
    QFont small = LegalLabel->font();
    // Scales whatever the platform font is rather than setting a fixed size; for example, 9 pt
    // becomes 7.65 pt.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    LegalLabel->setFont(small);

    OKButton = new QPushButton(tr("OK"), this);
    // As the default button it also takes Enter.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* head = new QGridLayout;
    // The icon spans both text rows in column 0. Column 1's stretch takes any extra width, so the
    // title and version stay right beside the icon.
    head->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    head->addWidget(TitleLabel, 0, 1);
    head->addWidget(VersionLabel, 1, 1);
    head->setColumnStretch(1, 1);

    auto* site = new QHBoxLayout;
    site->addWidget(WebsiteLabel);
    site->addWidget(LinkLabel);
    site->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addSpacing(8);
    layout->addLayout(site);
    layout->addSpacing(8);
    layout->addWidget(LegalLabel);
    layout->addLayout(buttons);
    // The width is fixed; with word wrap on, the legal text's height follows from it.
    setFixedWidth(380);
}

void TAboutForm::ShowAbout(const TKIVRegistry& registry, QWidget* parent) {
    TAboutForm form(registry, parent);
    // exec blocks until the box closes, and the stack object is destroyed on return.
    form.exec(); // Escape closes a QDialog as the cancel button would
}

void TAboutForm::SetLinkColour(const QString& colour) {
    // A style sheet replaces the label's whole style, so the underline is restated with each
    // colour.
    LinkLabel->setStyleSheet(QStringLiteral("color: %1; text-decoration: underline;").arg(colour));
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LinkLabel) {
        switch (event->type()) {
        // Hovering shows the hand cursor and blue. Leaving restores the cursor and turns the link
        // navy until the mouse enters again.
        case QEvent::Enter:
            LinkLabel->setCursor(Qt::PointingHandCursor);
            SetLinkColour("blue");
            break;
        case QEvent::Leave:
            LinkLabel->unsetCursor();
            SetLinkColour("navy");
            break;
        case QEvent::MouseButtonRelease:
            // The cast holds because a MouseButtonRelease event is a QMouseEvent. Only a
            // left-button release opens the address.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                LinkLabelClick();
            break;
        default:
            break;
        }
    }
    // The event is never consumed here, so the label still handles it normally.
    return QDialog::eventFilter(watched, event);
}

void TAboutForm::LinkLabelClick() {
    TDataModule1::OpenWebAddress(QUrl(m_address));
}
