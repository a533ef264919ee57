#pragma once

#include "shell/Context.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Erases a member for good: the record, contacts, pictures and their files, and every
// trace in the history and in the recently deleted. Asks for the member's name typed in
// full, so a slip of the mouse erases no one.
class TEraseMemberForm : public QDialog {
    Q_OBJECT
public:
    TEraseMemberForm(const TContext& context, int playerId, QWidget* parent = nullptr);

    // The name the user must type: "First Last".
    const QString& Name() const { return m_name; }

    QLabel* MessageLabel;
    QLabel* NameLabel;
    QLineEdit* NameEdit;
    QPushButton* EraseButton;
    QPushButton* CancelButton;

    void EraseButtonClick();

private:
    void NameChanged();

    TContext m_context;
    int m_playerId;
    QString m_name;
};

// QDialog::Accepted when the member was erased.
int ShowEraseMember(const TContext& context, int playerId, QWidget* parent);
