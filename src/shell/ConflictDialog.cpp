/*
 * Builds the modal conflict prompt: a warning icon, the store's message, a hint, and three buttons
 * whose clicks all go through Choose, which records the choice and ends the dialog. Ask builds one
 * on the stack, runs exec and reads Choice afterwards. Because m_choice starts at Cancel, closing
 * the dialog by Escape or the window button leaves Cancel. When deleted is true, only Cancel is
 * visible and it is the default, and the hint drops its sentence saying nothing was saved.
 */
#include "shell/ConflictDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TConflictDialog::TConflictDialog(const QString& message, bool deleted, QWidget* parent)
    : QDialog(parent) {
    setObjectName("ConflictDialog");
    setWindowTitle(tr("Palvane"));

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    MessageLabel = new QLabel(message, this);
    MessageLabel->setObjectName("MessageLabel");
    MessageLabel->setWordWrap(true);
    MessageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* hint = new QLabel(deleted ? tr("Your edits are still in the form.")
                                    : tr("Nothing was saved. Your edits are still in the form."),
                            this);
    hint->setWordWrap(true);

    ReloadButton = new QPushButton(tr("&Reload their version"), this);
    ReloadButton->setObjectName("ReloadButton");
    ReloadButton->setToolTip(tr("Show what is stored now; your edits are listed beside it"));
    KeepButton = new QPushButton(tr("&Keep mine"), this);
    KeepButton->setObjectName("KeepButton");
    KeepButton->setToolTip(tr("Save your edits over the other change"));
    CancelButton = new QPushButton(tr("&Cancel"), this);
    CancelButton->setObjectName("CancelButton");
    // Nothing to reload or write over when the record is gone.
    ReloadButton->setVisible(!deleted);
    KeepButton->setVisible(!deleted);
    // Enter takes the choice that loses nothing and writes nothing.
    (deleted ? CancelButton : ReloadButton)->setDefault(true);

    // Each button reports through Choose rather than calling accept or reject directly, so
    // m_choice is set before exec returns.
    connect(ReloadButton, &QPushButton::clicked, this, [this] { Choose(ReloadTheirs); });
    connect(KeepButton, &QPushButton::clicked, this, [this] { Choose(KeepMine); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { Choose(Cancel); });

    auto* text = new QVBoxLayout;
    text->addWidget(MessageLabel);
    text->addWidget(hint);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ReloadButton);
    buttons->addWidget(KeepButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setMinimumWidth(420);
}

void TConflictDialog::Choose(TChoice choice) {
    m_choice = choice;
    // Reload and Keep both end in accept, so exec's result cannot tell them apart; Ask returns
    // m_choice instead, which is why Choose must set it before ending the dialog.
    if (choice == Cancel)
        reject();
    else
        accept();
}

TConflictDialog::TChoice TConflictDialog::Ask(const QString& message, bool deleted,
                                              QWidget* parent) {
    TConflictDialog dialog(message, deleted, parent);
    dialog.exec();
    return dialog.Choice();
}
