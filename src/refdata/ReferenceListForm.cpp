/*
 * Generic list dialog over one reference table. The subclass's ReadRows fills m_rows, and FillList
 * builds one tree item per row in the same order; that order lets FocusedRow map the current
 * item's index back to its row. The event filter lets keyboard and mouse toggle the visible flags
 * in m_rows. accept writes only the flags that differ from storedVisible, through
 * TConflictResolver. New, Modify and double-click end in a refill, as does a Remove that reaches
 * the store.
 */
#include "refdata/ReferenceListForm.h"

#include "shell/ConflictResolver.h"
#include "shell/MessageDialogs.h"

#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {
// How far into the visible column a click counts as a click on its check box.
constexpr int CheckBoxReach = 24;
} // namespace

TReferenceListForm::TReferenceListForm(TReferenceStore& store, const TTexts& texts,
                                       const TColumns& columns, QWidget* parent)
    : TReferenceManagementForm(store, texts, parent), m_columns(columns) {
    TreeList->setColumnCount(int(columns.headers.size()));
    TreeList->setHeaderLabels(columns.headers);
    TreeList->setRootIsDecorated(false);
    TreeList->header()->setStretchLastSection(false);
    // The name column takes the spare width; the check box column starts at 28 pixels.
    TreeList->header()->setSectionResizeMode(columns.name, QHeaderView::Stretch);
    TreeList->header()->setMinimumSectionSize(20);
    TreeList->header()->resizeSection(columns.visible, 28);
    // Mouse events arrive at the viewport rather than the tree. Key presses reach this filter
    // through the filter the base installs on the tree.
    TreeList->viewport()->installEventFilter(this);
    connect(TreeList, &QTreeWidget::currentItemChanged, this, [this] { FocusChanged(); });
}

void TReferenceListForm::FillList() {
    // The focused id is taken from the old rows before they are replaced, so the same entry can
    // get the focus again.
    const TReferenceRow* focused = FocusedRow();
    const int focusedId = focused ? focused->id : -1;
    m_rows = ReadRows();
    for (TReferenceRow& row : m_rows)
        row.storedVisible = row.visible;
    // With signals blocked, clearing and refilling do not call FocusChanged against half-built
    // rows; it is called once at the end.
    const QSignalBlocker quiet(TreeList);
    TreeList->clear();
    QTreeWidgetItem* current = nullptr;
    for (const TReferenceRow& row : m_rows) {
        auto* item = new QTreeWidgetItem(TreeList);
        ShowRow(item, row);
        if (row.id == focusedId)
            current = item;
    }
    // If the focused entry is gone, or none was focused, the first row takes the focus; an empty
    // list has none.
    if (!current)
        current = TreeList->topLevelItem(0);
    if (current)
        TreeList->setCurrentItem(current);
    FocusChanged();
}

void TReferenceListForm::ShowRow(QTreeWidgetItem* item, const TReferenceRow& row) const {
    // Checkable by the dialog only: the flag follows the rules above, not Qt's own clicks.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(m_columns.visible, row.visible ? Qt::Checked : Qt::Unchecked);
    item->setText(m_columns.name, row.name);
    if (m_columns.abbreviation >= 0)
        item->setText(m_columns.abbreviation, row.abbreviation);
}

const TReferenceRow* TReferenceListForm::FocusedRow() const {
    const int index = TreeList->indexOfTopLevelItem(TreeList->currentItem());
    return index >= 0 && index < int(m_rows.size()) ? &m_rows[index] : nullptr;
}

TReferenceRow* TReferenceListForm::Focused() {
    return const_cast<TReferenceRow*>(FocusedRow());
}

void TReferenceListForm::ToggleFocused() {
    TReferenceRow* row = Focused();
    if (!row || row->inUse)
        return;
    row->visible = !row->visible;
    ShowRow(TreeList->currentItem(), *row);
}

void TReferenceListForm::NewActionExecute() {
    OpenEditor(-1);
    FillList();
}

void TReferenceListForm::ModifyActionExecute() {
    const TReferenceRow* row = FocusedRow();
    if (!row) {
        TMessageDialogs::ShowMessage(NoSelectionText(), this);
        return;
    }
    OpenEditor(row->id);
    FillList();
}

void TReferenceListForm::TreeListDblClick(QTreeWidgetItem* item) {
    const int index = TreeList->indexOfTopLevelItem(item);
    // A double-click below the last row gives no item, and so opens a new entry.
    OpenEditor(index >= 0 && index < int(m_rows.size()) ? m_rows[index].id : -1);
    FillList();
}

void TReferenceListForm::RemoveActionExecute() {
    const TReferenceRow* focused = FocusedRow();
    if (!focused) {
        TMessageDialogs::ShowMessage(NoSelectionText(), this);
        return;
    }
    // A copy, because FillList at the end replaces m_rows and with it the focused pointer.
    const TReferenceRow row = *focused;
    if (IsProtected(row)) {
        if (!ProtectedText(row).isEmpty())
            TMessageDialogs::ShowMessage(ProtectedText(row), this);
        return;
    }
    // Players, the club and contacts are read through joins on these rows: removing a
    // row in use would make those records vanish from every list.
    const TReferenceUses uses = CountUses(row.id);
    if (uses.InUse()) {
        TMessageDialogs::ShowMessage(InUseText(EntryKind(), row.name, uses), this);
        return;
    }
    if (!AskRemoval(RemovalQuestion(Quoted(row.name))))
        return;
    TConflictResolver::Write(
        *this, [&](bool overwrite) { DeleteRow(row.id, overwrite ? 0 : row.version); }, [] {});
    FillList();
}

void TReferenceListForm::accept() {
    // Only the flags the user changed: writing the others back would overwrite what
    // someone else changed meanwhile.
    for (TReferenceRow& row : m_rows) {
        if (row.visible == row.storedVisible)
            continue;
        const int id = row.id;
        bool reloaded = false;
        // Example: A, B and C changed. A is written, then B meets another's change and is
        // reloaded. The loop stops with A saved, B showing its stored flag, and C's toggle
        // re-applied for the next OK.
        const bool written = TConflictResolver::Write(
            *this,
            [&](bool overwrite) {
                TReferenceRow entry = row;
                entry.version = overwrite ? 0 : row.version;
                WriteRow(entry);
            },
            [&] { reloaded = true; });
        // Rows already written stay written, and the dialog stays open.
        if (!written) {
            if (reloaded)
                ReloadKeepingFlags(id);
            return;
        }
        row.storedVisible = row.visible;
    }
    QDialog::accept();
}

void TReferenceListForm::ReloadKeepingFlags(int conflictId) {
    QHash<int, bool> pending;
    for (const TReferenceRow& row : m_rows)
        if (row.id != conflictId && row.visible != row.storedVisible)
            pending.insert(row.id, row.visible);
    FillList();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        TReferenceRow& row = m_rows[size_t(i)];
        // Re-applied flags differ from the new storedVisible, so the next OK writes them; rows
        // that are now in use drop them.
        if (pending.contains(row.id) && !row.inUse) {
            row.visible = pending.value(row.id);
            ShowRow(TreeList->topLevelItem(i), row);
        }
    }
}

bool TReferenceListForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TreeList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        // Consumed, so the tree does not handle the space bar itself.
        ToggleFocused();
        return true;
    }
    const bool mouseEvent = event->type() == QEvent::MouseButtonDblClick ||
                            event->type() == QEvent::MouseButtonPress;
    if (watched == TreeList->viewport() && mouseEvent) {
        // Only mouse events are cast.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
            TreeListDblClick(TreeList->itemAt(mouse->position().toPoint()));
            return true;
        }
        // A click on the focused row, or on a row's check box, toggles; a click elsewhere
        // only moves the focus. The view has not seen the press yet.
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            const QPoint at = mouse->position().toPoint();
            QTreeWidgetItem* item = TreeList->itemAt(at);
            const int left = TreeList->header()->sectionViewportPosition(m_columns.visible);
            // Example: with the column's left edge at 0, clicks at x 0 to 23 count as on the check
            // box.
            const bool onCheckBox = at.x() >= left && at.x() < left + CheckBoxReach;
            if (item && (item == TreeList->currentItem() || onCheckBox)) {
                // The current item is set first, so ToggleFocused acts on the clicked row.
                TreeList->setCurrentItem(item);
                ToggleFocused();
                return true;
            }
        }
    }
    return TReferenceManagementForm::eventFilter(watched, event);
}
