/*
 * Hosts the player grid, a QTreeView over a TPlayerGridModel, along with its column layout, which
 * is read from and saved to settings under the user name, and the actions that work on the focused
 * player or on all shown rows. Events arriving in Notify change the filter, and each change goes
 * through Refilter, which gives the model a source that reads the cache only when the rows are
 * first read. Rebuild applies the stored layout while m_building keeps it from being saved.
 * BeginUpdate and EndUpdate nest a counter that holds the model's rows.
 */
#include "management/PlayerGridSubForm.h"

#include "app/KIVRegistry.h"
#include "exchange/CsvWriter.h"
#include "exchange/ExportFile.h"
#include "exchange/MemberDataExport.h"
#include "exchange/Settings.h"
#include "management/ContextMenuKey.h"
#include "management/CustomizePlayerGridForm.h"
#include "shell/InformationSubForm.h"
#include "management/PaneToggle.h"
#include "management/PlayerChange.h"
#include "management/PlayerGridDelegate.h"
#include "management/PlayerGridLayout.h"
#include "management/PlayerGridModel.h"
#include "management/PlayerGridPrintPage.h"
#include "model/StringList.h"
#include "model/TeamInfo.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/ConflictResolver.h"
#include "shell/DataModule1.h"
#include "shell/EraseMemberForm.h"
#include "shell/Dialogs.h"
#include "shell/FileDialogs.h"
#include "app/MainEventHandler.h"
#include "shell/MessageDialogs.h"
#include "shell/WorkProgress.h"
#include "app/ManagmentViewEventHandler.h"
#include "store/DataStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The name under which the column layout is read and written, by the constructor,
// CustomizeViewActionExecute, Notify and SaveLayout.
const QString kUserLayout = QStringLiteral("user");

// The caption of the pressed letter button.
QString LetterOf(TObject* object) {
    // Anything other than a button gives an empty string, which Notify ignores. Mnemonic
    // ampersands and surrounding spaces are removed, so a caption " &A " yields "A".
    if (const auto* button = dynamic_cast<QAbstractButton*>(object))
        return button->text().remove(QLatin1Char('&')).trimmed();
    return QString();
}

} // namespace

TPlayerGridSubForm::TPlayerGridSubForm(const TContext& context, TCommonActionsDataModule* actions,
                                       QWidget* parent)
    : QWidget(parent), m_context(context), m_cache(context.store),
      m_model(new TPlayerGridModel(this)), m_grid(new QTreeView(this)) {
    setObjectName("PlayerGridSubForm");

    m_grid->setObjectName("PlayerGrid");
    m_grid->setModel(m_model);
    m_grid->setRootIsDecorated(false);
    m_grid->setItemsExpandable(false);
    m_grid->setUniformRowHeights(true); // lets the view skip measuring every row
    // The delegate is parented to the grid and is deleted with it.
    m_grid->setItemDelegate(new TPlayerGridDelegate(m_grid));
    m_grid->setAllColumnsShowFocus(true);
    // One row at a time: SelectionChanged reads only the first selected row.
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    QHeaderView* header = m_grid->header();
    // Clicks on a section go to HeaderClick, and the model sorts itself; the view's own sorting is
    // never turned on here.
    header->setSectionsClickable(true);
    header->setSectionsMovable(true);
    header->setFirstSectionMovable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(false);
    // What the layout stores is what is shown: the header's own minimum is wider.
    header->setMinimumSectionSize(TCustomizePlayerGridForm::MinimumWidth);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::sectionClicked, this, &TPlayerGridSubForm::HeaderClick);
    connect(header, &QHeaderView::sectionMoved, this, [this] {
        // Moves during a rebuild come from BuildGridColumns putting sections back in column order;
        // m_building keeps them from being saved as user changes.
        if (!m_building)
            SaveLayout();
    });
    // A width the user drags is kept too, saved once the dragging stops rather than at
    // every pixel.
    m_resizeSave = new QTimer(this);
    m_resizeSave->setSingleShot(true);
    // Each resize step restarts this timer, so SaveLayout runs once, 400 ms after the last step.
    m_resizeSave->setInterval(400);
    connect(m_resizeSave, &QTimer::timeout, this, &TPlayerGridSubForm::SaveLayout);
    connect(header, &QHeaderView::sectionResized, this, [this] {
        if (!m_building)
            m_resizeSave->start();
    });
    connect(header, &QHeaderView::customContextMenuRequested, this,
            [this, header](const QPoint& pos) {
                // The menu opens at the click point, mapped from the header's viewport to screen
                // coordinates.
                m_headerPopupMenu->popup(header->viewport()->mapToGlobal(pos));
            });
    connect(m_grid, &QTreeView::customContextMenuRequested, this, [this](const QPoint& pos) {
        m_popupMenu->popup(m_grid->viewport()->mapToGlobal(pos));
    });
    // The selection model is fetched after setModel, because setting a model gives the view a new
    // selection model.
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TPlayerGridSubForm::SelectionChanged);
    // Menu updates skipped while the rows were pending (UpdateMenuStates returns early) run once
    // the model has filled them.
    connect(m_model, &TPlayerGridModel::PendingRowsFilled, this,
            &TPlayerGridSubForm::UpdateMenuStates);
    connect(m_grid, &QTreeView::doubleClicked, this,
            &TPlayerGridSubForm::ModifyPlayerMenuItemClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    // CreateActions must run before Rebuild, because Rebuild's UpdateMenuStates enables the
    // actions created there.
    CreateActions(actions);

    // The start-up filter: a team list holding "-1", the registry's quick-filter field and the
    // text "*", which is the same text evShowAll restores.
    m_filter.Teams = QStringList{QStringLiteral("-1")};
    m_filter.Field = m_context.registry.GetQuickFilterField();
    m_filter.Text = QStringLiteral("*");
    m_context.settings.ReadColumnLayout(m_columns, kUserLayout);
    Rebuild();
}

TPlayerGridSubForm::~TPlayerGridSubForm() {
    // The view must not ask for cells while the lists go away.
    m_grid->setModel(nullptr);
}

void TPlayerGridSubForm::CreateActions(TCommonActionsDataModule* actions) {
    // Makes a QAction owned by the form, with an object name and, when one is given, an icon
    // looked up through TDataModule1::Icon.
    auto newAction = [this](const QString& name, const QString& caption,
                            const char* icon = nullptr) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        if (icon)
            action->setIcon(TDataModule1::Icon(icon));
        return action;
    };
    m_adjustColumnsAction = newAction("AdjustColumnsAction", tr("Adjust Columns"), "adjustcolumns16");
    connect(m_adjustColumnsAction, &QAction::triggered, this,
            &TPlayerGridSubForm::AdjustColumnsActionExecute);
    m_customizeViewAction = newAction("CustomizeViewAction", tr("Select Columns..."), "columns16");
    connect(m_customizeViewAction, &QAction::triggered, this,
            &TPlayerGridSubForm::CustomizeViewActionExecute);
    m_exportTextFileAction = newAction("ExportTextFileAction", tr("Export To Textfile..."), "export16");
    connect(m_exportTextFileAction, &QAction::triggered, this,
            &TPlayerGridSubForm::ExportTextFileActionExecute);
    m_exportCsvAction = newAction("ExportCsvAction", tr("Export To CSV..."), "export16");
    connect(m_exportCsvAction, &QAction::triggered, this,
            &TPlayerGridSubForm::ExportCsvActionExecute);
    m_printAction = newAction("PrintAction", tr("Print..."), "print16");
    connect(m_printAction, &QAction::triggered, this, &TPlayerGridSubForm::PrintActionExecute);
    // Export and print stay disabled for good when the dialogs offer no matching function;
    // UpdateMenuStates never touches these two actions.
    m_exportTextFileAction->setEnabled(bool(m_context.dialogs.ShowTextFileExport));
    m_printAction->setEnabled(bool(m_context.dialogs.ShowPrintPreview));
    m_deletePlayerAction = newAction("DeletePlayerAction", tr("Delete Player..."), "delete16");
    m_deletePlayerAction->setShortcut(QKeySequence(Qt::Key_Delete));
    // Because the action is added to the form itself, the Delete key works while the focus is in
    // the form or in any child, such as the grid.
    m_deletePlayerAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_deletePlayerAction, &QAction::triggered, this,
            &TPlayerGridSubForm::DeletePlayerActionExecute);
    addAction(m_deletePlayerAction);
    m_historyAction = newAction("HistoryAction", tr("History..."));
    connect(m_historyAction, &QAction::triggered, this, &TPlayerGridSubForm::HistoryActionExecute);
    m_exportMemberDataAction = newAction("ExportMemberDataAction", tr("Export Member Data..."),
                                         "export16");
    connect(m_exportMemberDataAction, &QAction::triggered, this,
            &TPlayerGridSubForm::ExportMemberDataActionExecute);
    m_eraseMemberAction = newAction("EraseMemberAction", tr("Erase Member..."));
    connect(m_eraseMemberAction, &QAction::triggered, this,
            &TPlayerGridSubForm::EraseMemberActionExecute);
    m_modifyPlayerItem = newAction("ModifyPlayerMenuItem", tr("Modify Player"), "modify16");
    connect(m_modifyPlayerItem, &QAction::triggered, this,
            &TPlayerGridSubForm::ModifyPlayerMenuItemClick);
    // A reader's login, or a server out of reach, changes nothing.
    if (actions)
        connect(actions, &TCommonActionsDataModule::ActionStatesChanged, this,
                &TPlayerGridSubForm::UpdateMenuStates);
    m_showAllItem = newAction("ShowAllMenuItem", tr("Show All"), "showall16");
    connect(m_showAllItem, &QAction::triggered, this,
            [this] { m_context.managementEvents.Broadcast(evShowAll); });

    auto viewItem = [&](const QString& name, const QString& caption, TEventCode show,
                        TEventCode hide) {
        QAction* item = newAction(name, caption);
        // PaneToggle ties the item to the pane's show and hide events, and Notify sets its check
        // mark when those events arrive from elsewhere.
        PaneToggle::Connect(item, m_context.managementEvents, show, hide);
        return item;
    };
    m_viewQuickfilterItem = viewItem("View_QuickfilterMenuItem", tr("Quickfilter"),
                                     evQuickFilterShow, evQuickFilterHide);
    m_viewFolderItem = viewItem("View_FolderMenuItem", tr("Folder"), evFolderShow, evFolderHide);
    m_viewInformationItem = viewItem("View_InformationpaneMenuItem", tr("Information"),
                                     evInformationShow, evInformationHide);

    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName("PopupMenu");
    // Without an actions module the popup has no New Player item, and menu states are not
    // refreshed on ActionStatesChanged.
    if (actions)
        m_popupMenu->addAction(actions->CA_NewPlayerAction);
    m_popupMenu->addAction(m_modifyPlayerItem);
    m_popupMenu->addAction(m_deletePlayerAction);
    m_popupMenu->addAction(m_historyAction);
    m_popupMenu->addSeparator();
    m_popupMenu->addAction(m_exportMemberDataAction);
    m_popupMenu->addAction(m_eraseMemberAction);
    m_popupMenu->addSeparator();
    m_popupMenu->addAction(m_exportTextFileAction);
    m_popupMenu->addAction(m_exportCsvAction);
    m_popupMenu->addSeparator();
    QMenu* view = m_popupMenu->addMenu(tr("View"));
    view->addAction(m_viewQuickfilterItem);
    view->addAction(m_viewFolderItem);
    view->addAction(m_viewInformationItem);
    m_popupMenu->addSeparator();
    m_popupMenu->addAction(m_showAllItem);
    m_popupMenu->addSeparator();
    m_popupMenu->addAction(m_customizeViewAction);
    m_popupMenu->addAction(m_adjustColumnsAction);

    // The header's menu offers only the two column actions, which are shared with the grid popup,
    // so their states stay the same in both menus.
    m_headerPopupMenu = new QMenu(this);
    m_headerPopupMenu->setObjectName("HeaderPopupMenu");
    m_headerPopupMenu->addAction(m_customizeViewAction);
    m_headerPopupMenu->addAction(m_adjustColumnsAction);

    TContextMenuKey::Attach(m_grid, m_popupMenu);
    // Enter opens the focused player, as a double click does.
    auto* open = new QAction(m_grid);
    open->setObjectName("OpenPlayerAction");
    open->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Enter opens the player only while the grid itself has the focus.
    open->setShortcutContext(Qt::WidgetShortcut);
    m_grid->addAction(open);
    connect(open, &QAction::triggered, this, &TPlayerGridSubForm::ModifyPlayerMenuItemClick);
}

void TPlayerGridSubForm::BuildGridColumns(const TColumnList& layout) {
    // m_building stays true for this scope, so the moves and resizes below are not saved. The
    // rollback restores the earlier value, which keeps it true when Rebuild has already set it.
    const QScopedValueRollback building(m_building, true);
    const auto columns = TPlayerGridLayout::GridColumns(layout);
    // SetColumns empties the rows and clears the sort column, so the stored sort can only be
    // restored after it.
    m_model->SetColumns(columns);
    QHeaderView* header = m_grid->header();
    for (int column = 0; column < int(columns.size()); ++column) {
        // A reset model leaves earlier drags behind in the header; start in column order.
        header->moveSection(header->visualIndex(column), column);
        // Hidden sections are given their widths too; SaveLayout keeps the column's stored width
        // for them.
        header->resizeSection(column, columns[column].width);
        header->setSectionHidden(column, !columns[column].visible);
    }
    const TPlayerGridLayout::TSortMark mark = TPlayerGridLayout::SortMark(layout);
    // Only the sort state is set; the rows are empty after SetColumns, so there is nothing to
    // move.
    m_model->SetSortState(mark.column, mark.order);
    header->setSortIndicator(mark.column, mark.order);
}

void TPlayerGridSubForm::FillGridRows(const TPlayerList& players, const TFilter& filter) {
    m_model->FillRows(players, filter);
}

void TPlayerGridSubForm::HeaderClick(int column) {
    // Sections outside the model's columns, such as -1, are ignored.
    if (column < 0 || column >= m_model->columnCount())
        return;
    const int previous = m_model->SortColumn();
    Qt::SortOrder order = Qt::AscendingOrder;
    // A click on the current sort column flips its direction, ascending to descending and back;
    // any other column starts ascending.
    if (column == previous)
        order =
            m_model->SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_model->SortRows(column, order);
    m_grid->header()->setSortIndicator(column, order);
    // While a rebuild runs, the click only sets the sort and the layout is not saved.
    if (!m_building)
        SaveLayout();
}

void TPlayerGridSubForm::Rebuild() {
    // m_building spans the refilter and the simulated click, so neither of them saves the layout.
    m_building = true;
    BuildGridColumns(m_columns);
    // The rows are filled when first shown, sorted as the simulated click below leaves it.
    Refilter();
    // After BuildGridColumns has restored the stored sort, clicking column 0 flips the direction
    // if column 0 was the sort column and otherwise sorts it ascending. With no columns the click
    // does nothing.
    HeaderClick(0);
    m_building = false;
    // Runs after m_building is cleared. With rows still pending it returns early, and
    // PendingRowsFilled calls it later.
    UpdateMenuStates();
}

void TPlayerGridSubForm::Refilter() {
    // The sort column and direction stay as they are. The rows wait until someone looks:
    // an event cascade (reload, the tree choosing its first team) reads the players once.
    m_model->FillRowsLater(
        [this](const TFilter& filter) -> const TPlayerList& {
            // Runs when the model fills the rows, not now, using the filter stored with the
            // request. The list it returns is held by m_cache, and the rows point into it.
            return m_cache.Players(filter.Teams);
        },
        m_filter);
    UpdateMenuStates();
}

void TPlayerGridSubForm::BeginUpdate() {
    // Only the outermost BeginUpdate holds the rows; nested calls just count.
    if (m_updating++ == 0)
        m_model->HoldRows(true);
}

void TPlayerGridSubForm::EndUpdate() {
    // An EndUpdate at a count of zero does nothing. The last matching one releases the rows, which
    // resets the model, and then refreshes the menus.
    if (m_updating > 0 && --m_updating == 0) {
        m_model->HoldRows(false);
        UpdateMenuStates();
    }
}

void TPlayerGridSubForm::Reload() {
    // Refilter empties the rows at once; the next read replaces the records they held.
    m_cache.MarkStale();
    Refilter();
}

void TPlayerGridSubForm::SaveLayout() {
    const QHeaderView* header = m_grid->header();
    std::vector<TPlayerGridLayout::TSection> sections;
    const auto& columns = m_model->Columns();
    for (int column = 0; column < int(columns.size()); ++column) {
        const bool hidden = header->isSectionHidden(column);
        // A hidden section has no size; keep the width the layout gave it.
        sections.push_back({columns[column], header->visualIndex(column),
                            hidden ? columns[column].width : header->sectionSize(column), hidden});
    }
    // The model's sort column and order are saved along with positions and widths, so a header
    // click's sort is restored by the next rebuild.
    m_columns =
        TPlayerGridLayout::SavedLayout(sections, m_model->SortColumn(), m_model->SortOrder());
    m_context.settings.WriteColumnLayout(m_columns, kUserLayout);
}

void TPlayerGridSubForm::UpdateMenuStates() {
    // Rows not filled yet update the states when they are (PendingRowsFilled).
    if (m_model->RowsPending())
        return;
    // Writing actions need rows and a writable store; the reading actions below need rows and an
    // open store.
    const bool hasRows = m_model->rowCount() > 0 && m_context.store.CanWrite();
    // Modify also needs the person-input dialog to be provided.
    m_modifyPlayerItem->setEnabled(hasRows && bool(m_context.dialogs.ShowPersonInput));
    m_deletePlayerAction->setEnabled(hasRows);
    m_eraseMemberAction->setEnabled(hasRows);
    const bool readable = m_model->rowCount() > 0 && m_context.store.IsOpen();
    m_historyAction->setEnabled(readable && bool(m_context.dialogs.ShowHistory));
    m_exportMemberDataAction->setEnabled(readable);
}

std::vector<TPlayerInfo*> TPlayerGridSubForm::DisplayedPlayers() const {
    // Returns a copy of the model's row pointers; reading them fills pending rows first.
    return m_model->Rows();
}

TPlayerInfo* TPlayerGridSubForm::FocusedPlayer() const {
    const QModelIndex current = m_grid->currentIndex();
    // Goes by the current (focused) index, not by the selection; without a current index the
    // result is nullptr.
    return current.isValid() ? m_model->Player(current.row()) : nullptr;
}

void TPlayerGridSubForm::SelectionChanged() {
    const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    TPlayerInfo* player = rows.isEmpty() ? nullptr : m_model->Player(rows.first().row());
    // An empty selection broadcasts nothing.
    if (!player)
        return;
    // The main events receive the full name as text, and the management events receive the player
    // record twice, once for the selection and once for the sub-header.
    m_context.mainEvents.Broadcast(evPlayerSelected, nullptr, player->FullName());
    m_context.managementEvents.Broadcast(evPlayerSelected, player);
    m_context.managementEvents.Broadcast(evSubHeaderText, player);
}

void TPlayerGridSubForm::ModifyPlayerMenuItemClick() {
    const TPlayerInfo* focused = FocusedPlayer();
    const TDialogs& dialogs = m_context.dialogs;
    // Nothing happens without a focused player, an input dialog or write access. Enter and
    // double-click come here as well.
    if (!focused || !dialogs.ShowPersonInput || !m_context.store.CanWrite())
        return;
    const int playerId = focused->playerid;
    // Announce gets the id copied before the dialog, not focused, because a reload during the
    // dialog can replace the record it points to.
    if (dialogs.ShowPersonInput(playerId, -1, this) != QDialog::Accepted)
        return;
    TPlayerChange::Announce(m_context, playerId);
}

void TPlayerGridSubForm::DeletePlayerActionExecute() {
    const TPlayerInfo* focused = FocusedPlayer();
    TDataStore& store = m_context.store;
    if (!focused || !store.CanWrite())
        return;
    // A stray Del must not lose a player with his contacts, pictures and teams.
    const QString question = QStringLiteral("Do you really want to delete the player '%1 %2'? "
                                            "You can bring it back from Edit > Recently Deleted.")
                                 .arg(focused->name_first, focused->name_last);
    if (!TMessageDialogs::Ask(question, this, true))
        return;
    // Only the player as the grid shows him: one changed or deleted by someone else
    // meanwhile is asked about (reloading shows the other's change in the grid).
    const int playerId = focused->playerid;
    const int version = focused->row_version;
    bool reload = false;
    // The first lambda deletes, checking the version the grid saw unless overwrite is asked for,
    // in which case 0 is passed; the second lambda only sets reload.
    const bool deleted = TConflictResolver::Write(
        *this,
        [&](bool overwrite) { store.DeletePlayer(playerId, overwrite ? 0 : version); },
        [&] { reload = true; });
    if (!deleted) {
        // When nothing was deleted, a chosen reload or a player who is already gone announces the
        // id; otherwise the grid stays as it is.
        if (reload || !store.PlayerExists(playerId))
            TPlayerChange::Announce(m_context, playerId);
        return;
    }
    PlayerGone();
}

void TPlayerGridSubForm::PlayerGone() {
    // After a delete or an erase, the deletion is broadcast, then a selection with no player, and
    // the grid focuses its first row if it still has one.
    m_context.managementEvents.Broadcast(evPlayerDeleted);
    m_context.managementEvents.Broadcast(evPlayerSelected);
    if (m_model->rowCount() > 0) {
        m_grid->setCurrentIndex(m_model->index(0, 0));
        m_grid->setFocus();
    }
}

void TPlayerGridSubForm::HistoryActionExecute() {
    const TPlayerInfo* focused = FocusedPlayer();
    const TDialogs& dialogs = m_context.dialogs;
    // History needs a focused player, the dialog and an open store, but not write access.
    if (focused && dialogs.ShowHistory && m_context.store.IsOpen())
        dialogs.ShowHistory(int(THistoryStore::TSubject::Player), focused->playerid,
                            focused->FullName(), this);
}

void TPlayerGridSubForm::ExportMemberDataActionExecute() {
    const TPlayerInfo* focused = FocusedPlayer();
    if (!focused || !m_context.store.IsOpen())
        return;
    const int playerId = focused->playerid;
    const QString fileName = TFileDialogs::GetSaveFileName(
        TFileDialogs::SaveRequest(tr("Export Member Data"),
                                  tr("Web page and JSON file (*.html)"), QStringLiteral("html")),
        this);
    // An empty name ends the export without writing anything.
    if (fileName.isEmpty())
        return;
    try {
        // Any std::exception raised while building or writing the export becomes an error message.
        TMemberDataExport(m_context.store, playerId).Write(fileName);
    } catch (const std::exception& error) {
        TMessageDialogs::ShowError(tr("The member's data could not be exported."), error, this);
    }
}

void TPlayerGridSubForm::EraseMemberActionExecute() {
    const TPlayerInfo* focused = FocusedPlayer();
    if (!focused || !m_context.store.CanWrite())
        return;
    if (ShowEraseMember(m_context, focused->playerid, this) != QDialog::Accepted)
        return;
    PlayerGone();
}

void TPlayerGridSubForm::ExportTextFileActionExecute() {
    // The writer takes a list of its own; copies keep the grid's order.
    TPlayerList players;
    for (const TPlayerInfo* player : DisplayedPlayers())
        players.push_back(std::make_unique<TPlayerInfo>(*player));
    if (const TDialogs& dialogs = m_context.dialogs; dialogs.ShowTextFileExport)
        dialogs.ShowTextFileExport(&players, this);
}

QList<QStringList> TPlayerGridSubForm::CsvRows() const {
    return CsvRows({});
}

QList<QStringList> TPlayerGridSubForm::CsvRows(
    const std::function<bool(qint64 done, qint64 total)>& step) const {
    const QHeaderView* header = m_grid->header();
    QList<int> columns;
    // Columns follow the header's visual order and leave out hidden ones. If section B was dragged
    // before A, B's texts come first, as on screen.
    for (int visual = 0; visual < header->count(); ++visual)
        if (const int column = header->logicalIndex(visual); !header->isSectionHidden(column))
            columns.append(column);
    QList<QStringList> rows;
    QStringList captions;
    // The first row holds the captions of the chosen columns.
    for (const int column : std::as_const(columns))
        captions += m_model->headerData(column, Qt::Horizontal).toString();
    rows.append(captions);
    const int count = m_model->rowCount();
    for (int row = 0; row < count; ++row) {
        QStringList cells;
        for (const int column : std::as_const(columns))
            cells += m_model->data(m_model->index(row, column)).toString();
        rows.append(cells);
        // Progress is reported after rows 1000, 2000 and so on, so fewer than 1000 rows never call
        // step. A false return stops and yields an empty list.
        if (step && (row + 1) % 1000 == 0 && !step(row + 1, count))
            return {};
    }
    return rows;
}

void TPlayerGridSubForm::ExportCsvActionExecute() {
    const QString fileName = TFileDialogs::GetSaveFileName(
        TFileDialogs::SaveRequest(tr("Export To CSV"), QStringLiteral("CSV file (*.csv)"),
                                  QStringLiteral("csv")),
        this);
    if (fileName.isEmpty())
        return;
    // The file is written whole at the end: a Cancel leaves the old one as it was.
    TWorkProgress progress("ExportProgress", tr("Export To CSV"), tr("Writing the players..."),
                           m_model->rowCount(), this);
    try {
        // If the progress was cancelled, the method returns before writing, so no file is touched.
        const QList<QStringList> rows = CsvRows(progress.Callback());
        if (progress.Cancelled())
            return;
        // The separator follows the current locale through TCsvWriter::SeparatorFor.
        ExportFile::Write(fileName, TCsvWriter::Document(rows, TCsvWriter::SeparatorFor(QLocale())));
    } catch (const std::exception& error) {
        TMessageDialogs::ShowError(tr("The players could not be exported."), error, this);
    }
}

void TPlayerGridSubForm::PrintActionExecute() {
    const QString fileName = TPlayerGridPrintPage::FileName();
    // The model's rows become const pointers in grid order. The preview opens only after the page
    // has been written.
    TPlayerGridPrintPage::Write(fileName, {m_model->Rows().cbegin(), m_model->Rows().cend()});
    if (const TDialogs& dialogs = m_context.dialogs; dialogs.ShowPrintPreview)
        dialogs.ShowPrintPreview(fileName, this);
    // The temporary page is removed once the preview returns, and also when there is no preview
    // dialog.
    if (QFile::exists(fileName))
        QFile::remove(fileName);
}

void TPlayerGridSubForm::CustomizeViewActionExecute() {
    // Only an accepted dialog rereads the user layout from settings and rebuilds the grid.
    if (ShowCustomizePlayerGrid(m_context.settings, this) != QDialog::Accepted)
        return;
    m_context.settings.ReadColumnLayout(m_columns, kUserLayout);
    Rebuild();
}

void TPlayerGridSubForm::AdjustColumnsActionExecute() {
    // Fitted widths are not saved.
    const QScopedValueRollback building(m_building, true);
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (!m_grid->header()->isSectionHidden(column))
            m_grid->resizeColumnToContents(column);
}

void TPlayerGridSubForm::Notify(TEventCode code, TObject* object, const QString& text) {
    switch (code) {
    case evReload:
    case evPlayerDeleted:
        // A reload or a deleted player marks the cache stale and refilters.
        Reload();
        break;
    case evPlayerModified:
        // His row alone changes, from the record broadcast: a club's players are not
        // read again for one of them.
        if (const auto* player = dynamic_cast<TPlayerInfo*>(object)) {
            // The record m_cache.Update returns, not the broadcast object, is the one the rows and
            // FocusedPlayer point to, so the pointer comparison below can match.
            TPlayerInfo* record = m_cache.Update(*player);
            // Leaving the list he takes the focus along: the view would pick a neighbour
            // and announce him, while the information pane should show the changed player.
            if (record && record == FocusedPlayer() && !m_filter.Matches(*record))
                m_grid->selectionModel()->clear();
            m_model->PlayerChanged(record, m_filter);
        }
        break;
    case evShowAll:
        m_filter.Text = QStringLiteral("*");
        Refilter();
        break;
    case evLetterFilter:
        // Letter buttons set the filter text to their caption; an object without a caption is
        // ignored.
        if (const QString letter = LetterOf(object); !letter.isEmpty()) {
            m_filter.Text = letter;
            Refilter();
        }
        break;
    case evSortFieldChanged: {
        bool ok = false;
        // The field arrives as text; a value that is not a number leaves the filter as it was.
        const int field = text.toInt(&ok);
        if (ok) {
            m_filter.Field = field;
            Refilter();
        }
        break;
    }
    case evTeamGroupSelected:
        // A group selection replaces the teams with the group's id strings; a single team replaces
        // them with its own id.
        if (const auto* ids = dynamic_cast<TStringList*>(object)) {
            m_filter.Teams = ids->Strings;
            Refilter();
        }
        break;
    case evTeamSelected:
        if (const auto* team = dynamic_cast<TTeamInfo*>(object)) {
            m_filter.Teams = QStringList{QString::number(team->teamid)};
            Refilter();
        }
        break;
    case evColumnsChanged:
        // Same path as after Select Columns: reread the user layout and rebuild.
        m_context.settings.ReadColumnLayout(m_columns, kUserLayout);
        Rebuild();
        break;
    case evBuildGrid:
        // Only a non-null first row is announced as the selected player.
        if (TPlayerInfo* first = m_model->Player(0))
            m_context.managementEvents.Broadcast(evPlayerSelected, first);
        break;
    case evTextExport:
        m_exportTextFileAction->trigger();
        break;
    case evPrint:
        m_printAction->trigger();
        break;
    case evQuickFilterClosed:
    case evQuickFilterHide:
        m_viewQuickfilterItem->setChecked(false);
        break;
    case evQuickFilterShow:
        m_viewQuickfilterItem->setChecked(true);
        break;
    case evPaneClosed:
        // Only the management information pane unchecks the item; other panes closing leave it
        // checked.
        if (TInformationSubForm::IsManagementPane(object))
            m_viewInformationItem->setChecked(false);
        break;
    case evInformationHide:
        m_viewInformationItem->setChecked(false);
        break;
    case evInformationShow:
        m_viewInformationItem->setChecked(true);
        break;
    case evFolderShow:
        m_viewFolderItem->setChecked(true);
        break;
    case evFolderHide:
        m_viewFolderItem->setChecked(false);
        break;
    default:
        break;
    }
    // Every event, handled or not, ends with a menu refresh, which returns early while the rows
    // are pending.
    UpdateMenuStates();
}
