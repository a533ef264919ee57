/*
 * Builds the shared command actions, connects them to the dialog entries of the context (or of the
 * old callers' own TDialogs), and keeps their enabled state and Ctrl+N target in step with the
 * open database. CreateActions makes every QAction through NewAction, which fixes the order of
 * Actions(), adds one Go To action per registered view, and then connects the dialog actions. Each
 * action that has its dialog is recorded in m_wired. UpdateActionStates enables a dialog action
 * only when it is wired and its data rule holds; it runs at the end of construction and after most
 * dialogs. Store, dispatcher and registry come from the context when there is one, otherwise from
 * Glo() and the global handler.
 */
#include "shell/CommonActionsDataModule.h"

#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "shell/AboutForm.h"
#include "shell/DataModule1.h"
#include "shell/Desktop.h"
#include "shell/FileDialogs.h"
#include "app/Glo.h"
#include "shell/GlobalForwards.h"
#include "app/MainEventHandler.h"
#include "shell/MessageDialogs.h"
#include "shell/RecentlyDeletedForm.h"
#include "shell/ViewManager.h"
#include "shell/ViewRegistration.h"
#include "store/DataBaseDataModule.h"

#include <QAction>
#include <QDialog>
#include <QWidget>

namespace {
// The module constructed last; CommonActions returns it. The destructor clears it only while it
// still points at that module, so destroying an older module leaves a newer one registered.
TCommonActionsDataModule* g_instance = nullptr;
// Name of the dynamic property in which NewAction stores each action's category and from which
// Category reads it back.
const char* const CategoryProperty = "category";
} // namespace

// With a context, the dialogs, store, dispatcher, registry and views all come from the stored
// context, and m_ownDialogs stays empty.
TCommonActionsDataModule::TCommonActionsDataModule(const TContext& context, QWidget* mainWindow)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_context(context), m_views(context.views) {
    CreateActions();
}

// Without a context, the views come from the current global forwards; when there are none, m_views
// is null and no Go To actions are made.
TCommonActionsDataModule::TCommonActionsDataModule(TDialogs dialogs, QWidget* mainWindow)
    : QObject(mainWindow),
      m_mainWindow(mainWindow),
      m_ownDialogs(std::move(dialogs)),
      m_views(TGlobalForwards::Current() ? TGlobalForwards::Current()->views : nullptr) {
    CreateActions();
}

// m_images must be filled before any NewAction call with an image index, because NewAction looks
// the icon up by position in this list.
void TCommonActionsDataModule::CreateActions() {
    // Positions 0 to 7 follow this list, so the indices 3, 2, 5 and 7 passed below pick backup,
    // restore, help and update.
    for (const char* name : {"reports16", "management16", "restore16", "backup16", "statistics16",
                             "help16", "new16", "update16"})
        m_images.append(TDataModule1::Icon(name));

    CA_NewClubAction = NewAction("CA_NewClubAction", "New", tr("New Club..."));
    CA_NewClubAction->setIcon(TDataModule1::Icon("club16"));
    CA_NewTeamAction = NewAction("CA_NewTeamAction", "New", tr("New Team..."));
    CA_NewTeamAction->setIcon(TDataModule1::Icon("team16"));
    CA_NewPlayerAction = NewAction("CA_NewPlayerAction", "New", tr("New Player..."));
    CA_NewPlayerAction->setIcon(TDataModule1::Icon("player16"));
    if (m_views) {
        const TViewList& views = *m_views;
        for (size_t i = 0; i < views.size(); ++i) {
            const TViewRegistration& view = views[i];
            // Ctrl+1 to Ctrl+9 by the view's place; a tenth view has none.
            const QKeySequence shortcut =
                i < 9 ? QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + int(i))) : QKeySequence();
            QAction* go = NewAction(view.gotoName, "View", view.gotoText, -1, shortcut);
            go->setIcon(TDataModule1::Icon(view.gotoIcon));
            // i is captured by value, so each action switches to its own place in the list even
            // though the loop variable keeps changing.
            connect(go, &QAction::triggered, this, [this, i] { GotoView(int(i)); });
            m_gotoActions.append(go);
        }
    }
    // Finds a created Go To action by its object name; a view whose gotoName matches none of these
    // names leaves the field nullptr.
    auto gotoAction = [this](const char* name) -> QAction* {
        for (QAction* go : m_gotoActions)
            if (go->objectName() == QLatin1String(name))
                return go;
        return nullptr;
    };
    CA_GotoManagementviewAction = gotoAction("CA_GotoManagementviewAction");
    CA_GotoReportviewAction = gotoAction("CA_GotoReportviewAction");
    CA_GotoStatisticsviewAction = gotoAction("CA_GotoStatisticsviewAction");
    CA_NewContactLocationAction =
        NewAction("CA_NewContactLocationAction", "New", tr("New Contactlocation..."));
    CA_NewContactLocationAction->setIcon(TDataModule1::Icon("contactlocation16"));
    CA_NewContactTypeAction = NewAction("CA_NewContactTypeAction", "New", tr("New Contacttype..."));
    CA_NewContactTypeAction->setIcon(TDataModule1::Icon("contacttype16"));
    CA_NewCityAction = NewAction("CA_NewCityAction", "New", tr("New City..."));
    CA_NewCityAction->setIcon(TDataModule1::Icon("city16"));
    CA_NewCountryAction = NewAction("CA_NewCountryAction", "New", tr("New Country..."));
    CA_NewCountryAction->setIcon(TDataModule1::Icon("country16"));
    CA_DBBackupAction = NewAction("CA_DBBackupAction", "Database", tr("Backup Database..."), 3);
    CA_DBRestoreAction = NewAction("CA_DBRestoreAction", "Database", tr("Restore Database..."), 2);
    CA_DownloadDocumentTemplatesAction = NewAction("CA_DownloadDocumentTemplatesAction", "Download",
                                                   tr("Download Document Templates..."));
    CA_DownloadDocumentTemplatesAction->setIcon(TDataModule1::Icon("download16"));
    CA_HelpAction = NewAction("CA_HelpAction", "Help", tr("Help"), 5, Qt::Key_F1);
    CA_HelpAction->setToolTip(tr("Help"));
    CA_AboutKIVAction = NewAction("CA_AboutKIVAction", "Help", tr("About Palvane"));
    CA_AboutKIVAction->setIcon(TDataModule1::Icon("about16"));
    CA_BrowseOfficialWebsiteAction =
        NewAction("CA_BrowseOfficialWebsiteAction", "Help", tr("Official &Website"));
    CA_BrowseOfficialWebsiteAction->setIcon(TDataModule1::Icon("website16"));
    CA_BrowseOfficialWebsiteAction->setToolTip(tr("Browse URL"));
    CA_DBOperationsAction =
        NewAction("CA_DBOperationsAction", "Database", tr("Database Operations..."));
    CA_DBOperationsAction->setIcon(TDataModule1::Icon("database16"));
    CA_CityManagmentAction =
        NewAction("CA_CityManagmentAction", "Managment", tr("Citymanagment..."));
    CA_CountryManagementAction =
        NewAction("CA_CountryManagementAction", "Managment", tr("Countrymanagement..."));
    CA_ContactlocationsManagementAction =
        NewAction("CA_ContactlocationsManagementAction", "Managment", tr("Contactlocations..."));
    CA_ContacttypesManagementAction =
        NewAction("CA_ContacttypesManagementAction", "Managment", tr("Contacttypes..."));
    CA_CityManagmentAction->setIcon(TDataModule1::Icon("city16"));
    CA_CountryManagementAction->setIcon(TDataModule1::Icon("country16"));
    CA_ContactlocationsManagementAction->setIcon(TDataModule1::Icon("contactlocation16"));
    CA_ContacttypesManagementAction->setIcon(TDataModule1::Icon("contacttype16"));
    // Exit, Update and Recently Deleted get an empty category.
    CA_ExitAction = NewAction("CA_ExitAction", QString(), tr("Exit"));
    CA_ExitAction->setIcon(TDataModule1::Icon("exit16"));
    CA_UpdateAllAction = NewAction("CA_UpdateAllAction", QString(), tr("Update"), 7, Qt::Key_F5);
    CA_UpdateAllAction->setToolTip(tr("Update"));
    CA_RecentlyDeletedAction =
        NewAction("CA_RecentlyDeletedAction", QString(), tr("Recently Deleted..."));
    CA_RecentlyDeletedAction->setIcon(TDataModule1::Icon("restore16"));

    // Help, About, Website, Exit and Update are never put in m_wired, and UpdateActionStates never
    // touches them, so their enabled state stays at the QAction default.
    connect(CA_NewPlayerAction, &QAction::triggered, this,
            &TCommonActionsDataModule::CA_NewPlayerActionExecute);
    connect(CA_HelpAction, &QAction::triggered, this,
            &TCommonActionsDataModule::CA_HelpActionExecute);
    connect(CA_AboutKIVAction, &QAction::triggered, this,
            &TCommonActionsDataModule::CA_AboutKIVActionExecute);
    connect(CA_BrowseOfficialWebsiteAction, &QAction::triggered, this,
            &TCommonActionsDataModule::CA_BrowseOfficialWebsiteActionExecute);
    connect(CA_ExitAction, &QAction::triggered, this,
            &TCommonActionsDataModule::CA_ExitActionExecute);
    connect(CA_UpdateAllAction, &QAction::triggered, this,
            &TCommonActionsDataModule::CA_UpdateAllActionExecute);
    connect(CA_RecentlyDeletedAction, &QAction::triggered, this,
            &TCommonActionsDataModule::CA_RecentlyDeletedActionExecute);
    // The list and the restore are the store's own; only the old callers lack a context.
    if (m_context)
        m_wired.insert(CA_RecentlyDeletedAction);

    // Dialogs() returns the context's dialogs when a context is set, otherwise the constructor's
    // own.
    const TDialogs& d = Dialogs();
    // Adapts an editor that takes (id, parent) into one that takes only the parent, passing -1 as
    // the id for a new record. An empty editor yields an empty function, so Wire skips that action
    // and it stays disabled.
    auto editorOfNew = [](const std::function<int(int, QWidget*)>& editor) {
        return editor ? std::function<int(QWidget*)>([editor](QWidget* parent) {
                            return editor(-1, parent);
                        })
                      : std::function<int(QWidget*)>();
    };
    Wire(CA_NewContactLocationAction, editorOfNew(d.ShowContactLocationEditor));
    Wire(CA_NewContactTypeAction, editorOfNew(d.ShowContactTypeEditor));
    Wire(CA_NewCityAction, editorOfNew(d.ShowCityEditor));
    Wire(CA_NewCountryAction, editorOfNew(d.ShowCountryEditor));
    Wire(CA_DownloadDocumentTemplatesAction, d.ShowDownloadTemplates);
    Wire(CA_CityManagmentAction, d.ShowCityManagement);
    Wire(CA_CountryManagementAction, d.ShowCountryManagement);
    Wire(CA_ContactlocationsManagementAction, d.ShowContactLocationManagement);
    Wire(CA_ContacttypesManagementAction, d.ShowContactTypeManagement);
    // These broadcast after their dialogs: their own handlers.
    if (d.ShowNewClubWizard)
        m_wired.insert(CA_NewClubAction);
    if (d.ShowNewTeamWizard)
        m_wired.insert(CA_NewTeamAction);
    if (d.ShowChooseTeam && d.ShowPersonInput)
        m_wired.insert(CA_NewPlayerAction);
    if (d.ShowDatabaseOperations)
        m_wired.insert(CA_DBOperationsAction);
    if (d.BackupDatabase)
        m_wired.insert(CA_DBBackupAction);
    if (d.RestoreDatabase)
        m_wired.insert(CA_DBRestoreAction);
    // These slots are connected even when their dialog is missing; each slot checks its dialog
    // entry again, and the action stays disabled because it is not in m_wired.
    connect(CA_NewClubAction, &QAction::triggered, this,
            &TCommonActionsDataModule::CA_NewClubActionExecute);
    connect(CA_NewTeamAction, &QAction::triggered, this,
            &TCommonActionsDataModule::CA_NewTeamActionExecute);
    connect(CA_DBOperationsAction, &QAction::triggered, this,
            &TCommonActionsDataModule::CA_DBOperationsActionExecute);
    connect(CA_DBBackupAction, &QAction::triggered, this,
            &TCommonActionsDataModule::CA_DBBackupActionExecute);
    connect(CA_DBRestoreAction, &QAction::triggered, this,
            &TCommonActionsDataModule::CA_DBRestoreActionExecute);

    // This is the last step: the module registers itself for CommonActions, then sets the first
    // enabled states and the Ctrl+N holder before any action can fire.
    g_instance = this;
    UpdateActionStates();
}
TCommonActionsDataModule::~TCommonActionsDataModule() {
    if (g_instance == this)
        g_instance = nullptr;
}

namespace {
// Both database dialogs share the folder, the filter and the default suffix, so a name typed
// without an extension gets ".kiv".
TFileDialogs::TRequest DatabaseFileRequest(const QString& folder) {
    TFileDialogs::TRequest request;
    request.folder = folder;
    request.filter = QObject::tr("KIV Database (*.kiv)");
    request.defaultSuffix = "kiv";
    return request;
}
} // namespace

QString TCommonActionsDataModule::DBSaveDialog(const QString& folder, QWidget* parent) const {
    // The backup asks itself before it replaces a file, also when a test answers.
    TFileDialogs::TRequest request = DatabaseFileRequest(folder);
    request.confirmOverwrite = false;
    return TFileDialogs::GetSaveFileName(request, parent);
}

QString TCommonActionsDataModule::DBOpenDialog(const QString& folder, QWidget* parent) const {
    return TFileDialogs::GetOpenFileName(DatabaseFileRequest(folder), parent);
}

// Parented to this module, so Qt deletes each action with it. Appending to m_actions makes
// Actions() follow creation order. An index of -1 sets no icon, and a later setIcon by the caller
// replaces any icon set here.
QAction* TCommonActionsDataModule::NewAction(const QString& name, const QString& category,
                                             const QString& caption, int image,
                                             const QKeySequence& shortcut) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setProperty(CategoryProperty, category);
    if (image >= 0)
        action->setIcon(m_images.value(image));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    m_actions.append(action);
    return action;
}

// Gives the empty text for an action that has no such property, for example one not made by
// NewAction.
QString TCommonActionsDataModule::Category(const QAction* action) {
    return action->property(CategoryProperty).toString();
}

// An empty dialog leaves the action unconnected and unwired, so UpdateActionStates keeps it
// disabled. The dialog's result is ignored, and the states are refreshed after every run because
// the dialog may have changed the data.
void TCommonActionsDataModule::Wire(QAction* action, const std::function<int(QWidget*)>& dialog) {
    if (!dialog)
        return;
    m_wired.insert(action);
    connect(action, &QAction::triggered, this, [this, dialog] {
        dialog(m_mainWindow);
        UpdateActionStates();
    });
}

// Without a context, the store is whatever Glo() reports. With a context, the context's store
// counts only while IsOpen.
TDataStore* TCommonActionsDataModule::OpenStore() const {
    if (!m_context)
        return Glo().OpenStore();
    return m_context->store.IsOpen() ? &m_context->store : nullptr;
}

TMainEventHandler& TCommonActionsDataModule::MainEvents() const {
    return m_context ? m_context->mainEvents : MainEventHandler();
}

const TKIVRegistry& TCommonActionsDataModule::Registry() const {
    return m_context ? m_context->registry : Glo().Registry();
}

// Example: an open, writable store with 1 club and 0 teams gives New Club off (clubs is not 0),
// New Team on if wired, New Player off, and Ctrl+N on New Team.
void TCommonActionsDataModule::UpdateActionStates() {
    TDataStore* store = OpenStore();
    const bool open = store != nullptr;
    // A reader's login, or a server out of reach: nothing may be added. Nothing is read
    // from a server out of reach either.
    const bool writable = open && store->CanWrite();
    // With a read-only store both counts stay 0, so Ctrl+N goes to New Club even though all three
    // New actions are disabled.
    const int clubs = writable ? store->CountClubs() : 0;
    const int teams = writable ? store->CountTeams() : 0;
    // Wired is required in every case: a missing dialog disables the action whatever the rule
    // says.
    auto enable = [this](QAction* action, bool rule) {
        action->setEnabled(Wired(action) && rule);
    };
    enable(CA_NewClubAction, writable && clubs == 0);
    enable(CA_NewTeamAction, writable && clubs > 0);
    enable(CA_NewPlayerAction, writable && teams > 0);
    for (QAction* action :
         {CA_NewContactLocationAction, CA_NewContactTypeAction, CA_NewCityAction,
          CA_NewCountryAction})
        enable(action, writable);
    enable(CA_RecentlyDeletedAction, writable);
    // The reference lists and the backup need only an open database, not a writable one.
    for (QAction* action :
         {CA_CityManagmentAction, CA_CountryManagementAction,
          CA_ContactlocationsManagementAction, CA_ContacttypesManagementAction, CA_DBBackupAction})
        enable(action, open);
    // Restore, Database Operations and Download need no database, but they are still off when
    // their dialog is missing.
    for (QAction* action :
         {CA_DBRestoreAction, CA_DBOperationsAction, CA_DownloadDocumentTemplatesAction})
        enable(action, true);

    // Players are offered once a team exists, teams once a club exists, and otherwise a club.
    m_nextNewAction = teams > 0   ? CA_NewPlayerAction
                      : clubs > 0 ? CA_NewTeamAction
                                  : CA_NewClubAction;
    // Only one of the three New actions holds Ctrl+N at a time; the others are cleared, so the
    // shortcut is never assigned twice.
    for (QAction* action : {CA_NewClubAction, CA_NewTeamAction, CA_NewPlayerAction})
        action->setShortcut(action == m_nextNewAction ? QKeySequence(Qt::CTRL | Qt::Key_N)
                                                      : QKeySequence());
    // Emitted on every call, even when no state changed.
    emit ActionStatesChanged();
}

void TCommonActionsDataModule::SetSideBarSelector(std::function<void(int)> selector) {
    m_selectSideBarItem = std::move(selector);
}

// The isEnabled check also applies the rule when the slot is called directly rather than through
// the action. The states are refreshed even after a cancelled wizard.
void TCommonActionsDataModule::CA_NewClubActionExecute() {
    const TDialogs& dialogs = Dialogs();
    if (!dialogs.ShowNewClubWizard || !CA_NewClubAction->isEnabled())
        return;
    if (dialogs.ShowNewClubWizard(m_mainWindow) == QDialog::Accepted) {
        // evNewClubCreated goes out before evUpdateAll.
        MainEvents().Broadcast(evNewClubCreated);
        MainEvents().Broadcast(evUpdateAll);
    }
    UpdateActionStates();
}

void TCommonActionsDataModule::CA_NewTeamActionExecute() {
    const TDialogs& dialogs = Dialogs();
    if (!dialogs.ShowNewTeamWizard || !CA_NewTeamAction->isEnabled())
        return;
    if (dialogs.ShowNewTeamWizard(m_mainWindow) == QDialog::Accepted) {
        MainEvents().Broadcast(evNewTeamCreated);
        MainEvents().Broadcast(evUpdateAll);
    }
    UpdateActionStates();
}

// Shows NoTeamsMessage itself instead of relying on the action being disabled; this check runs
// before the dialog entries are looked at.
void TCommonActionsDataModule::CA_NewPlayerActionExecute() {
    TDataStore* store = OpenStore();
    // Without an open database there are no teams either.
    if (!store || store->CountTeams() < 1) {
        TMessageDialogs::ShowMessage(QString::fromLatin1(NoTeamsMessage), m_mainWindow);
        return;
    }
    const TDialogs& dialogs = Dialogs();
    if (!dialogs.ShowChooseTeam || !dialogs.ShowPersonInput)
        return;
    // -1 means the team choice was cancelled; that path returns without refreshing the states.
    const int teamId = dialogs.ShowChooseTeam({}, m_mainWindow);
    if (teamId == -1)
        return;
    // -1 is passed as the person id together with the chosen team; the states are refreshed
    // whether or not the input was accepted.
    if (dialogs.ShowPersonInput(-1, teamId, m_mainWindow) == QDialog::Accepted)
        MainEvents().Broadcast(evPlayerAdded);
    UpdateActionStates();
}

void TCommonActionsDataModule::CA_DBOperationsActionExecute() {
    if (Dialogs().ShowDatabaseOperations)
        Dialogs().ShowDatabaseOperations(m_mainWindow);
    UpdateActionStates();
}

// Backup does not change the counts, so it does not refresh the states.
void TCommonActionsDataModule::CA_DBBackupActionExecute() {
    if (Dialogs().BackupDatabase)
        Dialogs().BackupDatabase(m_mainWindow);
}

void TCommonActionsDataModule::CA_DBRestoreActionExecute() {
    // The restore tells the views itself, before it says it succeeded.
    if (Dialogs().RestoreDatabase)
        Dialogs().RestoreDatabase(m_mainWindow);
    UpdateActionStates();
}

// index is the view's place in *m_views. Only the Go To actions call this, and they exist only
// when m_views is set. The side bar item is selected after the switch, if a selector was given.
void TCommonActionsDataModule::GotoView(int index) {
    ViewManager().SwitchToView((*m_views)[size_t(index)].name);
    if (m_selectSideBarItem)
        m_selectSideBarItem(index);
}

void TCommonActionsDataModule::CA_HelpActionExecute() {
    // The program's own window needs no desktop browser.
    if (const TDialogs& dialogs = Dialogs(); dialogs.ShowHelp)
        dialogs.ShowHelp(m_mainWindow);
    else
        TDesktop::OpenUrlOrTell(QUrl::fromLocalFile(TPaths::DataRoot() + "Help/index.html"),
                                m_mainWindow);
}

void TCommonActionsDataModule::CA_AboutKIVActionExecute() {
    TAboutForm::ShowAbout(Registry(), m_mainWindow);
}

void TCommonActionsDataModule::CA_BrowseOfficialWebsiteActionExecute() {
    // The address is read from the registry each time the action fires.
    TDataModule1::OpenWebAddress(QUrl(Registry().ReadWebSiteAddress()));
}

void TCommonActionsDataModule::CA_ExitActionExecute() {
    // Without a main window, Exit does nothing.
    if (m_mainWindow)
        m_mainWindow->close();
}

void TCommonActionsDataModule::CA_UpdateAllActionExecute() {
    // Only broadcasts; the enabled states are not refreshed here.
    MainEvents().Broadcast(evUpdateAll);
}

void TCommonActionsDataModule::CA_RecentlyDeletedActionExecute() {
    // Needs a context: the context-less constructor never wires this action, so it stays disabled
    // there and the slot returns early.
    if (!m_context || !CA_RecentlyDeletedAction->isEnabled())
        return;
    ShowRecentlyDeleted(*m_context, m_mainWindow);
    UpdateActionStates();
}

// Null before any module is built and after the registered one is destroyed.
TCommonActionsDataModule* CommonActions() {
    return g_instance;
}
