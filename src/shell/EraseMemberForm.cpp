/*
 * A modal confirmation that erases one player through the store only after the user types the
 * player's full name. The name is read once, in the constructor. NameChanged enables Erase while
 * the trimmed entry equals that name, and EraseButtonClick checks it again, so a direct call to
 * EraseButtonClick still needs the name. The dialog is accepted only when ErasePlayer returns
 * without throwing; on a failure it shows the error and stays open.
 */
#include "shell/EraseMemberForm.h"

#include "model/PlayerInfo.h"
#include "shell/MessageDialogs.h"
#include "store/DataStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TEraseMemberForm::TEraseMemberForm(const TContext& context, int playerId, QWidget* parent)
    : QDialog(parent), m_context(context), m_playerId(playerId) {
    setObjectName("EraseMemberForm");
    setWindowTitle(tr("Erase Member"));
    TPlayerInfo player;
    // If FullName() trims to empty, Erase can never be enabled or run, because both checks refuse
    // an empty m_name.
    m_context.store.GetPlayer(playerId, player);
    m_name = player.FullName().trimmed();

    MessageLabel = new QLabel(
        tr("Erasing removes %1 for good: the record, all contacts, pictures and picture "
           "files, the team memberships, and every entry about %1 in the history and in "
           "Recently Deleted. It cannot be undone. The history keeps one line saying that a "
           "member was erased, by whom and when, without any personal data.\n\n"
           "Backups of the database are not touched: a member's data in a backup stays there.")
            .arg(m_name),
        this);
    MessageLabel->setObjectName("MessageLabel");
    MessageLabel->setWordWrap(true);
    NameLabel = new QLabel(tr("&Type the member's name (%1) to confirm:").arg(m_name), this);
    NameLabel->setWordWrap(true);
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName("NameEdit");
    NameLabel->setBuddy(NameEdit);
    EraseButton = new QPushButton(tr("&Erase"), this);
    EraseButton->setObjectName("EraseButton");
    // With auto-default left on, Erase would become the Enter target once it had focus.
    EraseButton->setAutoDefault(false);
    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setObjectName("CancelButton");
    // Enter never erases.
    CancelButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(EraseButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MessageLabel);
    layout->addWidget(NameLabel);
    layout->addWidget(NameEdit);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    connect(NameEdit, &QLineEdit::textChanged, this, &TEraseMemberForm::NameChanged);
    connect(EraseButton, &QPushButton::clicked, this, &TEraseMemberForm::EraseButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Called once here, so Erase starts disabled before anything is typed.
    NameChanged();
    NameEdit->setFocus();
}

void TEraseMemberForm::NameChanged() {
    // Only the entry is trimmed, and the comparison is case-sensitive: for "First Last", "  First
    // Last " enables Erase but "first last" does not.
    EraseButton->setEnabled(!m_name.isEmpty() && NameEdit->text().trimmed() == m_name);
}

void TEraseMemberForm::EraseButtonClick() {
    if (m_name.isEmpty() || NameEdit->text().trimmed() != m_name) {
        TMessageDialogs::ShowMessage(
            tr("The name typed is not %1. Nothing was erased.").arg(m_name), this);
        return;
    }
    try {
        m_context.store.ErasePlayer(m_playerId);
    } catch (const std::exception& error) {
        TMessageDialogs::ShowError(tr("The member could not be erased."), error, this);
        return;
    }
    accept();
}

int ShowEraseMember(const TContext& context, int playerId, QWidget* parent) {
    TEraseMemberForm form(context, playerId, parent);
    return form.exec();
}
