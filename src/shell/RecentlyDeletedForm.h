#pragma once

#include "model/DeletedItem.h"
#include "shell/Context.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

// The players and teams deleted lately, with who deleted them and when; Restore brings
// the chosen one back with everything it had, and the views show it.
class TRecentlyDeletedForm : public QDialog {
    Q_OBJECT
public:
    explicit TRecentlyDeletedForm(const TContext& context, QWidget* parent = nullptr);

    QLabel* ListLabel;
    QTreeWidget* DeletedTreeWidget;
    QPushButton* RestoreButton;
    QPushButton* CloseButton;

    const TDeletedList& Items() const { return m_items; }
    void RestoreButtonClick();

private:
    void Fill();
    void UpdateButtons();

    TContext m_context;
    TDeletedList m_items;
};

// QDialog::Accepted when something was restored.
int ShowRecentlyDeleted(const TContext& context, QWidget* parent);
