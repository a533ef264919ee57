/*
 * Lists the store's recently deleted players and teams and restores the chosen one. Fill reloads
 * m_items from the store and rebuilds the rows in the same order, so a row's index picks its entry
 * in m_items. Fill runs at construction and after every restore attempt. A successful restore
 * marks the dialog accepted and broadcasts evUpdateAll so the other views reload.
 */
#include "shell/RecentlyDeletedForm.h"

#include "app/MainEventHandler.h"
#include "model/HistoryText.h"
#include "shell/MessageDialogs.h"
#include "store/DataStore.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TRecentlyDeletedForm::TRecentlyDeletedForm(const TContext& context, QWidget* parent)
    : QDialog(parent), m_context(context) {
    setObjectName("RecentlyDeletedForm");
    setWindowTitle(tr("Recently Deleted"));

    ListLabel = new QLabel(tr("&Deleted players and teams:"), this);
    DeletedTreeWidget = new QTreeWidget(this);
    DeletedTreeWidget->setObjectName("DeletedTreeWidget");
    DeletedTreeWidget->setRootIsDecorated(false);
    DeletedTreeWidget->setAlternatingRowColors(true);
    DeletedTreeWidget->setHeaderLabels({tr("Name"), tr("Kind"), tr("Deleted by"), tr("Deleted")});
    ListLabel->setBuddy(DeletedTreeWidget);
    RestoreButton = new QPushButton(tr("&Restore"), this);
    RestoreButton->setObjectName("RestoreButton");
    CloseButton = new QPushButton(tr("&Close"), this);
    CloseButton->setObjectName("CloseButton");
    // Not auto-default, so Enter does not close the dialog through this button.
    CloseButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RestoreButton);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListLabel);
    layout->addWidget(DeletedTreeWidget, 1);
    layout->addLayout(buttons);
    resize(560, 360);

    connect(RestoreButton, &QPushButton::clicked, this, &TRecentlyDeletedForm::RestoreButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, [this] {
        // Something restored meanwhile counts as accepted.
        if (result() == QDialog::Accepted)
            accept();
        else
            reject();
    });
    connect(DeletedTreeWidget, &QTreeWidget::currentItemChanged, this,
            &TRecentlyDeletedForm::UpdateButtons);
    // A double-click or Enter on a row restores it, with the same checks as the button.
    connect(DeletedTreeWidget, &QTreeWidget::itemActivated, this,
            &TRecentlyDeletedForm::RestoreButtonClick);
    Fill();
}

void TRecentlyDeletedForm::Fill() {
    m_items = m_context.store.GetRecentlyDeleted();
    DeletedTreeWidget->clear();
    for (const TDeletedItem& item : m_items)
        DeletedTreeWidget->addTopLevelItem(new QTreeWidgetItem(
            {item.name, item.kind == QLatin1String("team") ? tr("Team") : tr("Player"),
             item.deleted_by, THistoryText::LocalTime(item.deleted_at)}));
    DeletedTreeWidget->header()->resizeSections(QHeaderView::ResizeToContents);
    if (DeletedTreeWidget->topLevelItemCount() > 0)
        DeletedTreeWidget->setCurrentItem(DeletedTreeWidget->topLevelItem(0));
    UpdateButtons();
}

void TRecentlyDeletedForm::UpdateButtons() {
    const int row = DeletedTreeWidget->indexOfTopLevelItem(DeletedTreeWidget->currentItem());
    // Restore needs a selected row that maps into m_items and a writable store.
    RestoreButton->setEnabled(row >= 0 && row < m_items.size() && m_context.store.CanWrite());
}

void TRecentlyDeletedForm::RestoreButtonClick() {
    const int row = DeletedTreeWidget->indexOfTopLevelItem(DeletedTreeWidget->currentItem());
    // Checked again because itemActivated can call this while the button is disabled.
    if (row < 0 || row >= m_items.size() || !m_context.store.CanWrite())
        return;
    try {
        m_context.store.RestoreDeleted(m_items.at(row).trashid);
    } catch (const std::exception& error) {
        TMessageDialogs::ShowError(tr("%1 could not be restored.").arg(m_items.at(row).name),
                                   error, this);
        // Reloaded after a failure too, so the rows show the store's current state.
        Fill();
        return;
    }
    // Recorded without closing, so the user can restore more; the Close button then accepts.
    setResult(QDialog::Accepted);
    m_context.mainEvents.Broadcast(evUpdateAll);
    Fill();
}

int ShowRecentlyDeleted(const TContext& context, QWidget* parent) {
    // exec runs the dialog modally and gives its result code.
    TRecentlyDeletedForm form(context, parent);
    return form.exec();
}
