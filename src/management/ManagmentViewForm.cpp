/*
 * The management view: it builds the club tree, quick filter, player grid and information pane,
 * lays them out in a splitter, and adds its actions to the shell's menus. The panes talk through
 * the management dispatcher. The constructor registers each sub-form and the view itself as
 * listeners, broadcasts the remembered pane visibility, loads the club, builds the tree and only
 * then fills the grid. Notify answers main events by reloading, relaying additions as management
 * events, and keeping the pane toggles, registry settings, import action and undo action in step.
 * Undo goes through a TLastOwnChange over the store, which is refreshed after events and whenever
 * the Edit menu opens.
 */
#include "management/ManagmentViewForm.h"

#include "app/KIVRegistry.h"
#include "app/Progress.h"
#include "management/ClubTreeSubForm.h"
#include "management/CustomizePlayerGridForm.h"
#include "management/ImportPlayersForm.h"
#include "shell/InformationSubForm.h"
#include "management/PaneToggle.h"
#include "management/PlayerGridSubForm.h"
#include "management/QuickFilterSubForm.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/DataModule1.h"
#include "shell/MessageDialogs.h"
#include "app/MainEventHandler.h"
#include "app/ManagmentViewEventHandler.h"
#include "shell/MessageDialogs.h"
#include "store/DataStore.h"


#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Keeps the grid's rows unfilled until the event cascade has chosen its filter.
class TGridUpdate {
public:
    // Opens the grid's update at once. End or the destructor closes it, and only once, so an
    // exception thrown during the broadcasts still releases the grid.
    explicit TGridUpdate(TPlayerGridSubForm* grid) : m_grid(grid) { m_grid->BeginUpdate(); }
    ~TGridUpdate() { End(); }
    // A copy would call EndUpdate a second time, so copying is forbidden.
    TGridUpdate(const TGridUpdate&) = delete;
    TGridUpdate& operator=(const TGridUpdate&) = delete;
    void End() {
        if (m_grid)
            m_grid->EndUpdate();
        // Nulling the pointer makes the destructor do nothing after an explicit End.
        m_grid = nullptr;
    }

private:
    TPlayerGridSubForm* m_grid;
};

} // namespace

TManagmentViewForm::TManagmentViewForm(const TContext& context, QWidget* parent)
    : TBaseViewForm({ViewName, "Management", "ICON_TWOPERSONS_16X16"}, context, parent),
      m_context(context), m_undo(std::make_unique<TLastOwnChange>(context.store)) {
    setObjectName("TManagmentViewForm");
    // Creation order: information pane, quick filter, player grid, club tree.
    InformationPane = new TInformationSubForm(m_context, m_context.managementEvents, this);
    QuickFilter = new TQuickFilterSubForm(m_context, this);
    PlayerGrid = new TPlayerGridSubForm(m_context, Actions(), this);
    // Laying out asks the grid for rows, which would read every player before the club
    // tree chooses the first team.
    TGridUpdate gridUpdate(PlayerGrid);
    // The club tree is created while the grid's update is still open, so its construction cannot
    // make the grid read rows either.
    ClubTree = new TClubTreeSubForm(m_context, Actions(), this);
    CreateActions();
    BuildLayout();
    BuildMenus();

    TManagmentViewEventHandler& dispatcher = m_context.managementEvents;
    dispatcher.AddListener(InformationPane);
    dispatcher.AddListener(QuickFilter);
    dispatcher.AddListener(PlayerGrid);
    dispatcher.AddListener(ClubTree);
    // The view listens as well, so the visibility broadcasts below also reach its own Notify,
    // which shows or hides the panels and writes the registry back with the same value.
    dispatcher.AddListener(this);

    const TKIVRegistry& registry = m_context.registry;
    // Each remembered pane state is broadcast rather than applied directly, so every sub-form
    // hears it as well.
    dispatcher.Broadcast(registry.GetInformationVisible() ? evInformationShow : evInformationHide);
    dispatcher.Broadcast(registry.GetFolderVisible() ? evFolderShow : evFolderHide);
    dispatcher.Broadcast(registry.GetQuickFilterVisible() ? evQuickFilterShow : evQuickFilterHide);

    RegisterView();

    // When no database is open, the club stays default-constructed and that empty info is what
    // evClubLoaded carries.
    TClubInfo club;
    if (m_context.store.IsOpen())
        m_context.store.GetClub(club);
    dispatcher.Broadcast(evClubLoaded, &club);
    dispatcher.Broadcast(evBuildTree);
    // The update ends just before evBuildGrid, so the grid fills its rows once, with the team the
    // tree has already chosen.
    gridUpdate.End();
    dispatcher.Broadcast(evBuildGrid);
}

TManagmentViewForm::~TManagmentViewForm() {
    // Listeners are removed by name before the sub-forms are deleted, so the dispatcher keeps no
    // pointer to a destroyed pane.
    for (const IListener* listener : std::initializer_list<const IListener*>{
             InformationPane, QuickFilter, PlayerGrid, ClubTree, this})
        m_context.managementEvents.RemoveListener(listener->GetName());
    delete PlayerGrid;
    delete InformationPane;
    delete QuickFilter;
    delete ClubTree;
}

void TManagmentViewForm::CreateActions() {
    // Every action is parented to the view and added to it. Checkable ones serve as pane toggles
    // whose check state mirrors the panel.
    auto newAction = [this](const QString& name, const QString& caption, bool checkable) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        action->setCheckable(checkable);
        addAction(action); // shortcuts work while the view is shown
        return action;
    };
    MV_QuickFilterAction = newAction("MV_QuickFilterAction", "Quickfilter", true);
    MV_FolderAction = newAction("MV_FolderAction", "Folder", true);
    MV_InformationAction = newAction("MV_InformationAction", "Information", true);
    MV_CustomizeViewAction = newAction("MV_CustomizeViewAction", "Select Columns...", false);
    MV_CustomizeViewAction->setIcon(TDataModule1::Icon("columns16"));
    MV_PrintAction = newAction("MV_PrintAction", "Print", false);
    MV_PrintAction->setIcon(TDataModule1::Icon("print16"));
    MV_PrintAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    MV_TextfileExportAction = newAction("MV_TextfileExportAction", "Export To Textfile...", false);
    MV_TextfileExportAction->setIcon(TDataModule1::Icon("export16"));
    MV_CsvExportAction = newAction("MV_CsvExportAction", "Export To CSV...", false);
    MV_CsvExportAction->setIcon(TDataModule1::Icon("export16"));
    MV_ImportPlayersAction = newAction("MV_ImportPlayersAction", "Import Players...", false);
    // Enabled only for an open, writable store; Notify recomputes this after every event.
    MV_ImportPlayersAction->setEnabled(CanImport());
    MV_OutlookbarAction = newAction("MV_OutlookbarAction", "Outlookbar", true);
    MV_UndoDeleteAction = newAction("MV_UndoDeleteAction", "&Undo", false);
    MV_UndoDeleteAction->setShortcut(QKeySequence::Undo);
    // Stays disabled until RefreshUndo finds something of the user's own to undo.
    MV_UndoDeleteAction->setEnabled(false);
    connect(MV_UndoDeleteAction, &QAction::triggered, this,
            &TManagmentViewForm::MV_UndoDeleteActionExecute);
    MV_OutlookbarAction->setChecked(true);

    // Toggled through the view's own menu: pane and setting change, nothing is broadcast.
    connect(MV_QuickFilterAction, &QAction::triggered, this,
            &TManagmentViewForm::ShowQuickFilterPane);
    connect(MV_FolderAction, &QAction::triggered, this, &TManagmentViewForm::ShowFolderPane);
    connect(MV_InformationAction, &QAction::triggered, this,
            &TManagmentViewForm::ShowInformationPane);
    connect(MV_CustomizeViewAction, &QAction::triggered, this,
            &TManagmentViewForm::MV_CustomizeViewActionExecute);
    connect(MV_PrintAction, &QAction::triggered, this,
            [this] { m_context.managementEvents.Broadcast(evPrint); });
    connect(MV_TextfileExportAction, &QAction::triggered, this,
            [this] { m_context.managementEvents.Broadcast(evTextExport); });
    // CSV export is passed on to the grid's own action. Using the grid as context object drops the
    // connection if the grid goes first.
    connect(MV_CsvExportAction, &QAction::triggered, PlayerGrid,
            [this] { PlayerGrid->ExportCsvAction()->trigger(); });
    connect(MV_ImportPlayersAction, &QAction::triggered, this,
            &TManagmentViewForm::MV_ImportPlayersActionExecute);
    PaneToggle::Connect(MV_OutlookbarAction, m_context.mainEvents, evShowShortcuts,
                        evHideShortcuts);
}

// Left side: the tree takes all spare height, then a 6-pixel separator and the information pane.
// Right side: the quick filter, a 4-pixel separator, then the grid with the stretch.
void TManagmentViewForm::BuildLayout() {
    MainSplitter = NewViewSplitter("MainSplitter");
    MainSplitter->setHandleWidth(4);

    ManagmentViewLeftsidePanel = NewPanel(MainSplitter, "ManagmentViewLeftsidePanel");
    ManagmentViewLeftsidePanel->setMinimumWidth(118);
    QVBoxLayout* left = FlatLayout(ManagmentViewLeftsidePanel);
    TreelistPanel = NewPanel(ManagmentViewLeftsidePanel, "TreelistPanel");
    FlatLayout(TreelistPanel)->addWidget(ClubTree);
    InformationSeperatorPanel = NewPanel(ManagmentViewLeftsidePanel, "InformationSeperatorPanel");
    InformationSeperatorPanel->setFixedHeight(6);
    InfoContainerPanel = NewPanel(ManagmentViewLeftsidePanel, "InfoContainerPanel");
    FlatLayout(InfoContainerPanel)->addWidget(InformationPane);
    left->addWidget(TreelistPanel, 1);
    left->addWidget(InformationSeperatorPanel);
    left->addWidget(InfoContainerPanel);

    ManagmentViewWorkspacePanel = NewPanel(MainSplitter, "ManagmentViewWorkspacePanel");
    QVBoxLayout* work = FlatLayout(ManagmentViewWorkspacePanel);
    QuickFilterContainerPanel = NewPanel(ManagmentViewWorkspacePanel, "QuickFilterContainerPanel");
    FlatLayout(QuickFilterContainerPanel)->addWidget(QuickFilter);
    QuickFilterSeparatorPanel = NewPanel(ManagmentViewWorkspacePanel, "QuickFilterSeparatorPanel");
    QuickFilterSeparatorPanel->setFixedHeight(4);
    work->addWidget(QuickFilterContainerPanel);
    work->addWidget(QuickFilterSeparatorPanel);
    work->addWidget(PlayerGrid, 1);

    MainSplitter->addWidget(ManagmentViewLeftsidePanel);
    MainSplitter->addWidget(ManagmentViewWorkspacePanel);
    // Only the workspace grows when the window is resized; 241 and 600 are just the starting
    // widths.
    MainSplitter->setStretchFactor(1, 1);
    MainSplitter->setSizes({241, 600});

    InformationPane->setObjectName(TInformationSubForm::ManagementPaneName);
    InformationPane->OpenSection(TInformationSubForm::scPlayer);
    // The information pane starts on its player section with no player shown.
    InformationPane->ShowPlayer(nullptr);
}

void TManagmentViewForm::BuildMenus() {
    AddHelpToolButton();
    AddFileAction(MV_ImportPlayersAction);
    AddFileAction(MV_PrintAction);
    QMenu* exportMenu = AddFileMenu(tr("Export"));
    exportMenu->addAction(MV_TextfileExportAction);
    exportMenu->addAction(MV_CsvExportAction);
    BV_View_PopupMenu->addAction(MV_QuickFilterAction);
    BV_View_PopupMenu->addAction(MV_FolderAction);
    BV_View_PopupMenu->addAction(MV_InformationAction);
    BV_View_PopupMenu->addSeparator();
    BV_View_PopupMenu->addAction(MV_OutlookbarAction);
    BV_Tools_PopupMenu->addAction(MV_CustomizeViewAction);
    // The undo action goes first in the Edit menu. On an empty menu, value(0) gives nullptr and
    // insertAction then appends.
    BV_Edit_PopupMenu->insertAction(BV_Edit_PopupMenu->actions().value(0), MV_UndoDeleteAction);
    // The undo caption and enabled state are checked again each time the Edit menu opens, since
    // other events may have changed what can be undone.
    connect(BV_Edit_PopupMenu, &QMenu::aboutToShow, this, &TManagmentViewForm::RefreshUndo);
}

void TManagmentViewForm::MV_UndoDeleteActionExecute() {
    TDataStore& store = m_context.store;
    // Writability is checked again here because the login or the connection may have changed since
    // the menu was last set up.
    if (!store.IsOpen() || !store.CanWrite()) {
        RefreshUndo();
        return;
    }
    // Kept outside the try so the catch can choose its message. If Find itself throws, kind is
    // still Nothing and the generic message is shown.
    TLastOwnChange::TKind kind = TLastOwnChange::TKind::Nothing;
    try {
        kind = m_undo->Find();
        if (kind == TLastOwnChange::TKind::Nothing) {
            TMessageDialogs::ShowMessage(tr("There is nothing of yours to undo."), this);
            RefreshUndo();
            return;
        }
        m_undo->Undo();
    } catch (const std::exception& error) {
        TMessageDialogs::ShowError(kind == TLastOwnChange::TKind::Deletion
                                       ? tr("%1 could not be restored.").arg(m_undo->Name())
                                       : tr("The change could not be undone."),
                                   error, this);
        // Not offered again: the next undo goes further back.
        m_undo->PassOver();
        RefreshUndo();
        return;
    }
    // Only after a successful undo is every view told to update.
    m_context.mainEvents.Broadcast(evUpdateAll);
    RefreshUndo();
}

void TManagmentViewForm::RefreshUndo() {
    // Clearing the flag first means a timer queued by RefreshUndoLater finds nothing pending and
    // skips a second round of Find.
    m_undoRefreshPending = false;
    TLastOwnChange::TKind kind = TLastOwnChange::TKind::Nothing;
    try {
        if (m_context.store.IsOpen() && m_context.store.CanWrite())
            kind = m_undo->Find();
    } catch (const std::exception&) {
        // A server out of reach: nothing to offer until it answers again.
    }
    // Deletion gives "Undo Delete", Change gives "Undo Change", and Nothing, including a failed
    // Find, gives a plain, disabled "Undo".
    MV_UndoDeleteAction->setText(kind == TLastOwnChange::TKind::Deletion ? tr("&Undo Delete")
                                 : kind == TLastOwnChange::TKind::Change ? tr("&Undo Change")
                                                                         : tr("&Undo"));
    MV_UndoDeleteAction->setEnabled(kind != TLastOwnChange::TKind::Nothing);
}

// Many events in one pass lead to one refresh on the next turn of the event loop. The timer is
// bound to the view, so it is dropped if the view is destroyed first.
void TManagmentViewForm::RefreshUndoLater() {
    if (m_undoRefreshPending)
        return;
    m_undoRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_undoRefreshPending)
            RefreshUndo();
    });
}

// Same order as in the constructor: reload, rebuild the tree with the grid held, then build the
// grid once.
void TManagmentViewForm::Reload() {
    TManagmentViewEventHandler& dispatcher = m_context.managementEvents;
    TGridUpdate gridUpdate(PlayerGrid);
    dispatcher.Broadcast(evReload);
    dispatcher.Broadcast(evBuildTree);
    gridUpdate.End();
    dispatcher.Broadcast(evBuildGrid);
}

void TManagmentViewForm::Notify(TEventCode code, TObject* object, const QString& text) {
    // Every event code, handled below or not, first goes to the base view, then re-checks the
    // import action and schedules an undo refresh.
    TBaseViewForm::Notify(code, object, text);
    MV_ImportPlayersAction->setEnabled(CanImport());
    RefreshUndoLater();
    TManagmentViewEventHandler& dispatcher = m_context.managementEvents;
    switch (code) {
    case evDatabaseOpened:
        // Only what is done in this database from now on is undone.
        try {
            m_undo->Restart();
        } catch (const std::exception&) {
            // Read again at the next open; meanwhile the undo offers what it finds.
        }
        m_context.progress.SetStatus("Updating views - Management");
        m_context.progress.SetPosition(3);
        Reload();
        break;
    case evUpdateAll:
        Reload();
        break;
    case evPlayerAdded:
        // A new player only reloads the panes; the tree is not rebuilt and the grid is not built
        // again here.
        dispatcher.Broadcast(evReload);
        break;
    case evHideShortcuts:
    case evShowShortcuts: {
        // The toggle, the stored setting and the panes are all told, so the Outlookbar check
        // follows shortcut changes made elsewhere.
        const bool shown = code == evShowShortcuts;
        MV_OutlookbarAction->setChecked(shown);
        m_context.registry.SetShortcutVisible(shown);
        dispatcher.Broadcast(shown ? evShortcutsShown : evShortcutsHidden);
        break;
    }
    case evNewClubCreated:
        dispatcher.Broadcast(evClubAdded);
        break;
    case evNewTeamCreated:
        dispatcher.Broadcast(evTeamAdded);
        break;
    case evPaneClosed:
        // Only the closing of this view's own information pane hides it; pane-closed events for
        // other panes pass through.
        if (TInformationSubForm::IsManagementPane(object))
            ShowInformationPane(false);
        break;
    case evQuickFilterClosed:
        // The setting is written first. Forcing the check on makes the trigger below always turn
        // it off, and its triggered signal then calls ShowQuickFilterPane(false).
        m_context.registry.SetQuickFilterVisible(false);
        // Triggering a checked auto-check action unchecks it, which hides the pane.
        MV_QuickFilterAction->setChecked(true);
        MV_QuickFilterAction->trigger();
        break;
    case evQuickFilterShow:
    case evQuickFilterHide:
        ShowQuickFilterPane(code == evQuickFilterShow);
        break;
    case evInformationShow:
    case evInformationHide:
        ShowInformationPane(code == evInformationShow);
        break;
    case evFolderShow:
    case evFolderHide:
        ShowFolderPane(code == evFolderShow);
        break;
    default:
        break;
    }
}

// The menu toggle and the broadcasts both end here, so the check mark, both panels and the
// registry never disagree.
void TManagmentViewForm::ShowInformationPane(bool visible) {
    MV_InformationAction->setChecked(visible);
    InformationSeperatorPanel->setVisible(visible);
    InfoContainerPanel->setVisible(visible);
    m_context.registry.SetInformationVisible(visible);
}

void TManagmentViewForm::ShowFolderPane(bool visible) {
    MV_FolderAction->setChecked(visible);
    // The splitter's handle goes with the pane it separates.
    ManagmentViewLeftsidePanel->setVisible(visible);
    m_context.registry.SetFolderVisible(visible);
}

void TManagmentViewForm::ShowQuickFilterPane(bool visible) {
    MV_QuickFilterAction->setChecked(visible);
    QuickFilterContainerPanel->setVisible(visible);
    m_context.registry.SetQuickFilterVisible(visible);
}

void TManagmentViewForm::MV_CustomizeViewActionExecute() {
    // The grid's columns are rebuilt only when the dialog was accepted.
    if (ShowCustomizePlayerGrid(m_context.settings, this) == QDialog::Accepted)
        m_context.managementEvents.Broadcast(evColumnsChanged);
}

bool TManagmentViewForm::CanImport() const {
    // Both the menu state and the handler below rely on this one test.
    return m_context.store.IsOpen() && m_context.store.CanWrite();
}

void TManagmentViewForm::MV_ImportPlayersActionExecute() {
    // With no database open the command does nothing, not even a message.
    if (!m_context.store.IsOpen())
        return;
    // A reader's login, or a server out of reach since the menu was last set up.
    if (!CanImport()) {
        MV_ImportPlayersAction->setEnabled(false);
        TMessageDialogs::ShowMessage(
            QStringLiteral("Palvane cannot import players now: the database cannot be written "
                           "to."),
            this);
        return;
    }
    // The dialog announces what it wrote; the views reload from there.
    ShowImportPlayers(m_context, this);
}
