#pragma once

#include "shell/Context.h"
#include "shell/Dialogs.h"

#include <QSet>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QWidget;
struct TViewRegistration;
using TViewList = std::vector<TViewRegistration>;

// The commands every view offers. Menus and tool bars bind their items to these actions,
// so caption, shortcut, image and state are the same everywhere.
//
// The module opens the dialogs of the context it is given (TDialogs). An action
// that opens a dialog is enabled when that dialog is there and the action's rule allows
// it (UpdateActionStates): New Club only without a club, New Team only with a club, New
// Player only with a team, the reference lists and the backup only with an open database.
// The commands that add need a database that may be written now (TDataStore::CanWrite):
// not a reader's login, not a server out of reach.
// New Club and New Team broadcast after a confirmed dialog; the database commands do
// their whole job, broadcasts included.
class TCommonActionsDataModule : public QObject {
    Q_OBJECT
public:
    // mainWindow: closed by Exit, parent of the About box and of the dialogs. The Go To
    // actions are the context's views', in their order, with Ctrl+1, Ctrl+2 ...
    TCommonActionsDataModule(const TContext& context, QWidget* mainWindow);
    // For the old callers: these dialogs; the store, settings and main dispatcher are
    // Glo()'s and the global one's when used, the views those of the running program.
    explicit TCommonActionsDataModule(TDialogs dialogs = {}, QWidget* mainWindow = nullptr);
    ~TCommonActionsDataModule() override;

    const TDialogs& Dialogs() const { return m_context ? m_context->dialogs : m_ownDialogs; }

    QAction* CA_NewClubAction = nullptr;
    QAction* CA_NewTeamAction = nullptr;
    QAction* CA_NewPlayerAction = nullptr;
    // The Go To actions of the three main views, nullptr when a view is not registered.
    QAction* CA_GotoManagementviewAction = nullptr;
    QAction* CA_GotoReportviewAction = nullptr;
    QAction* CA_GotoStatisticsviewAction = nullptr;
    QAction* CA_NewContactLocationAction = nullptr;
    QAction* CA_NewContactTypeAction = nullptr;
    QAction* CA_NewCityAction = nullptr;
    QAction* CA_NewCountryAction = nullptr;
    QAction* CA_DBBackupAction = nullptr;
    QAction* CA_DBRestoreAction = nullptr;
    QAction* CA_DownloadDocumentTemplatesAction = nullptr;
    QAction* CA_HelpAction = nullptr;
    QAction* CA_AboutKIVAction = nullptr;
    QAction* CA_BrowseOfficialWebsiteAction = nullptr;
    QAction* CA_DBOperationsAction = nullptr;
    QAction* CA_CityManagmentAction = nullptr;
    QAction* CA_CountryManagementAction = nullptr;
    QAction* CA_ContactlocationsManagementAction = nullptr;
    QAction* CA_ContacttypesManagementAction = nullptr;
    QAction* CA_ExitAction = nullptr;
    QAction* CA_UpdateAllAction = nullptr;
    // The deleted players and teams, to bring back; needs a database that may be written.
    QAction* CA_RecentlyDeletedAction = nullptr;

    // File dialogs for database files (backup and restore): suffix "kiv", filter
    // "KIV Database (*.kiv)". The empty text when cancelled.
    QString DBSaveDialog(const QString& folder, QWidget* parent) const;
    QString DBOpenDialog(const QString& folder, QWidget* parent) const;

    // All actions, in the order above (the Go To actions of every view in its place).
    const QList<QAction*>& Actions() const { return m_actions; }
    // One per registered view, in the list's order.
    const QList<QAction*>& GotoActions() const { return m_gotoActions; }
    // "New", "View", "Database", "Download", "Help", "Managment" or empty.
    static QString Category(const QAction* action);

    // 0 Reportview, 1 Managementview, 2 restore, 3 backup, 4 Statisticsview, 5 help,
    // 6 new, 7 update.
    const QList<QIcon>& CommonActionsImageList() const { return m_images; }

    // Enables every dialog action by its dialog and its rule, and gives Ctrl+N to the
    // next record the data lacks: club, team, then player. Reads the counts from the
    // open database; with none, only what needs no database stays enabled.
    void UpdateActionStates();
    // The New action Ctrl+N and the views' New tool buttons stand for now.
    QAction* NextNewAction() const { return m_nextNewAction; }

    // Selects an item of the main window's side bar (a view's place in the list).
    void SetSideBarSelector(std::function<void(int)> selector);

    static constexpr const char* NoTeamsMessage =
        "Palvane cannot add player. There are no teams in the club. Add a team to your club "
        "first.";

signals:
    // After UpdateActionStates: the views follow with their New tool buttons.
    void ActionStatesChanged();

public slots:
    void CA_NewClubActionExecute();
    void CA_NewTeamActionExecute();
    void CA_NewPlayerActionExecute();
    void CA_DBOperationsActionExecute();
    void CA_DBBackupActionExecute();
    void CA_DBRestoreActionExecute();
    void CA_HelpActionExecute();
    void CA_AboutKIVActionExecute();
    void CA_BrowseOfficialWebsiteActionExecute();
    void CA_ExitActionExecute();
    void CA_UpdateAllActionExecute();
    void CA_RecentlyDeletedActionExecute();

private:
    QAction* NewAction(const QString& name, const QString& category, const QString& caption,
                       int image = -1, const QKeySequence& shortcut = {});
    void CreateActions();
    // Shows the view of that place in the list and selects its side bar item.
    void GotoView(int index);
    // The open store, or nullptr.
    TDataStore* OpenStore() const;
    TMainEventHandler& MainEvents() const;
    const TKIVRegistry& Registry() const;
    // Connects an action to a dialog entry that needs nothing but the parent.
    void Wire(QAction* action, const std::function<int(QWidget*)>& dialog);
    bool Wired(const QAction* action) const { return m_wired.contains(action); }

    QWidget* m_mainWindow;
    TDialogs m_ownDialogs; // the old callers' only
    std::optional<TContext> m_context;
    const TViewList* m_views;
    QList<QAction*> m_actions;
    QList<QAction*> m_gotoActions;
    QList<QIcon> m_images;
    QSet<const QAction*> m_wired;
    QAction* m_nextNewAction = nullptr;
    std::function<void(int)> m_selectSideBarItem;
};

// For the old entry points: the latest actions module, or nullptr before the main window
// created it.
TCommonActionsDataModule* CommonActions();
