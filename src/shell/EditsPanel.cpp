/*
 * A group box holding a three-column list of the field, the user's value and the stored value,
 * filled from the TFieldEdit entries that TFormSnapshot produces.
 */
#include "shell/EditsPanel.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

TEditsPanel::TEditsPanel(QWidget* parent) : QGroupBox(tr("Your edits (not saved)"), parent) {
    setObjectName("EditsPanel");
    EditList = new QTreeWidget(this);
    EditList->setObjectName("EditList");
    EditList->setHeaderLabels({tr("Field"), tr("Yours"), tr("Theirs (stored)")});
    EditList->setRootIsDecorated(false);
    EditList->setAlternatingRowColors(true);
    EditList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    EditList->setMaximumHeight(120);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EditList);
    hide();
}

void TEditsPanel::ShowEdits(const QList<TFieldEdit>& edits) {
    // Clearing first makes each call replace the previous list; an empty list both clears the
    // panel and hides it.
    EditList->clear();
    for (const TFieldEdit& edit : edits)
        new QTreeWidgetItem(EditList, {edit.field, edit.yours, edit.theirs});
    setVisible(!edits.isEmpty());
    // The form grows by the panel rather than squeezing its own fields.
    if (QWidget* form = window(); form != this && isVisible())
        form->resize(form->width(), qMax(form->height(), form->sizeHint().height()));
}
