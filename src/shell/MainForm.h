#pragma once

#include "shell/Dialogs.h"
#include "shell/Listener.h"

#include <QMainWindow>

#include <array>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class TBaseViewForm;
class TCommonActionsDataModule;
class TDataBaseDataModule;
class TDataModule1;
class TOutlookBar;

// Builds one view; the view registers itself with ViewManager() in its constructor.
using TViewFactory = std::function<TBaseViewForm*(QWidget* parent)>;

// What the main window is built from. The views live in libraries that build on this
// one, so the program hands their factories in; a missing factory leaves that view out
// (its side bar item and Goto action are disabled).
struct TMainFormSetup {
    TViewFactory management;
    TViewFactory reports;
    TViewFactory statistics;
    // Creates and starts the data store (nullptr: none). By default the real one, whose
    // database start-up may fail: the error is shown and the program starts without an
    // open database. Not used when the global context holds a data store already.
    std::function<TDataBaseDataModule*()> dataStore;
    // Every dialog the commands and forms open; the common actions module owns them.
    TDialogs dialogs;
};

// The program's one top-level window: hosts the current view with its tool bar and
// menus, a header with the view's title, the side bar and the status line.
class TMainForm : public QMainWindow, public IListener {
    Q_OBJECT
public:
    static constexpr const char* ListenerName = "Mainform - KIV";

    explicit TMainForm(const TMainFormSetup& setup = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    QString GetName() const override { return QString::fromLatin1(ListenerName); }
    void Notify(TEventCode code, TObject* object, const QString& text) override;

    // Same table as TGlo::MonthName ("Novermber" for 11).
    static QString MonthName(int number);

    TBaseViewForm* ManagementView() const { return m_managementView; }
    TBaseViewForm* ReportsView() const { return m_reportsView; }
    TBaseViewForm* StatisticsView() const { return m_statisticsView; }
    bool Closing() const { return m_closing; }
    bool FirstShow() const { return m_firstShow; }
    // The resource name of the header icon now shown.
    const QString& HeaderIconName() const { return m_headerIconName; }
    // "Club 2027 — Palvane" for the open database Club 2027.kiv; "Palvane" without one.
    static QString TitleFor(const QString& databaseFile);

    QWidget* MainToolBarPanel = nullptr;
    QFrame* MainHeaderPanel = nullptr;
    QLabel* MainHeaderIconImage = nullptr;
    QLabel* MainHeaderLabel = nullptr;
    QLabel* MainSubHeaderLabel = nullptr;
    QWidget* MainSpacerPanel = nullptr;
    QWidget* OutLookPanel = nullptr;
    TOutlookBar* MainOutlookBar = nullptr;
    QFrame* OutlookSeperatorPanel = nullptr;
    QWidget* MainEmbeddPanel = nullptr;
    QWidget* StatusSeperatorPanel = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* MainStatusTextLabel = nullptr;
    QMenu* FileMenu = nullptr;
    QMenu* EditMenu = nullptr;
    QMenu* ViewMenu = nullptr;
    QMenu* ToolsMenu = nullptr;
    QMenu* HelpMenu = nullptr;

public slots:
    void MainOutlookBarItemClick(int index);
    // Shows the window in front of the others, where the desktop allows it (a later
    // start on the same data folder asks for it).
    void BringForward();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void FormCreate(const TMainFormSetup& setup);
    void FormShow();
    void FormClose();
    void FormDestroy();
    void CreateDataStore(const TMainFormSetup& setup);
    // Management, Reports, Statistics: the side bar's order.
    std::array<TBaseViewForm*, 3> Views() const;
    std::array<QAction*, 3> GotoActions() const;
    // Builds the three views. A view whose building throws never ends the program: the
    // error is shown, the views built so far are dropped, the database is closed and the
    // views are built again without it; a view that fails even then is left out.
    void CreateViews(const TMainFormSetup& setup);
    TBaseViewForm* CreateView(const TViewFactory& factory, const QString& splashText);
    // Drops every view and whatever a view that failed half-way left registered.
    void DropViews();
    void UpdateTitle();
    void SetSideBarVisible(bool visible);

    TDataModule1* m_images = nullptr;
    TCommonActionsDataModule* m_actions = nullptr;
    TBaseViewForm* m_managementView = nullptr;
    TBaseViewForm* m_reportsView = nullptr;
    TBaseViewForm* m_statisticsView = nullptr;
    bool m_closing = false;
    bool m_firstShow = true;
    QString m_headerIconName;
};
