#pragma once

#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QFileDialog;
class QWidget;

// The commands every view offers. Menus and tool bars bind their items to these actions,
// so caption, shortcut, image and state are the same everywhere.
//
// Actions whose dialogs live in other folders start disabled; the code that provides a
// dialog hooks it in with SetDialog, which also enables the action. A hook returns true
// when its dialog was confirmed (OK). New Club and New Team broadcast after a confirmed
// dialog; the database hooks (backup, restore, database operations) do their whole job,
// broadcasts included.
class TCommonActionsDataModule : public QObject {
    Q_OBJECT
public:
    using TDialog = std::function<bool()>;

    // mainWindow: closed by Exit, parent of the About box.
    explicit TCommonActionsDataModule(QWidget* mainWindow = nullptr);
    ~TCommonActionsDataModule() override;

    QAction* CA_NewClubAction = nullptr;
    QAction* CA_NewTeamAction = nullptr;
    QAction* CA_NewPlayerAction = nullptr;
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

    // File dialogs for database files (backup and restore): suffix "kiv", filter
    // "KIV Database (*.kiv)". Made on first use; owned by the module.
    QFileDialog* DBSaveDialog();
    QFileDialog* DBOpenDialog();

    // All actions, in the order above.
    const QList<QAction*>& Actions() const { return m_actions; }
    // "New", "View", "Database", "Download", "Help", "Managment" or empty.
    static QString Category(const QAction* action);

    // 0 Reportview, 1 Managementview, 2 restore, 3 backup, 4 Statisticsview, 5 help,
    // 6 new, 7 update.
    const QList<QIcon>& CommonActionsImageList() const { return m_images; }

    // Hooks a dialog into one of the dialog actions and enables it.
    void SetDialog(QAction* action, TDialog dialog);
    // New Player: the choose-team dialog gives the team id or -1 when cancelled; the
    // person input form gets that id and returns true on OK.
    void SetChooseTeamDialog(std::function<int()> dialog);
    void SetPersonInputDialog(std::function<bool(int teamId)> dialog);
    // Selects an item of the main window's side bar (0 to 2).
    void SetSideBarSelector(std::function<void(int)> selector);

    static constexpr const char* NoTeamsMessage =
        "Palvane cannot add player. There are no teams in the club. Add a team to your club "
        "first.";

public slots:
    void CA_NewPlayerActionExecute();
    void CA_GotoManagementviewActionExecute();
    void CA_GotoReportviewActionExecute();
    void CA_GotoStatisticsviewActionExecute();
    void CA_HelpActionExecute();
    void CA_AboutKIVActionExecute();
    void CA_BrowseOfficialWebsiteActionExecute();
    void CA_ExitActionExecute();
    void CA_UpdateAllActionExecute();

private:
    QAction* NewAction(const QString& name, const QString& category, const QString& caption,
                       int image = -1, const QKeySequence& shortcut = {});
    // Shows the main view of that side bar index (0 to 2) and selects its item.
    void GotoView(int index);
    static std::unique_ptr<QFileDialog> NewDatabaseFileDialog(int mode);
    void RunDialog(QAction* action);

    QWidget* m_mainWindow;
    QList<QAction*> m_actions;
    QList<QIcon> m_images;
    QHash<QAction*, TDialog> m_dialogs;
    std::function<int()> m_chooseTeam;
    std::function<bool(int)> m_personInput;
    std::function<void(int)> m_selectSideBarItem;
    std::unique_ptr<QFileDialog> m_saveDialog;
    std::unique_ptr<QFileDialog> m_openDialog;
};

// The process-wide actions module, or nullptr before the main window created it.
TCommonActionsDataModule* CommonActions();
