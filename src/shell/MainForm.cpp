#include "shell/MainForm.h"

#include "app/Glo.h"
#include "app/Journal.h"
#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "app/PendingNotices.h"
#include "shell/BaseViewForm.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/DataModule1.h"
#include "shell/MainEventHandler.h"
#include "shell/ManagmentViewEventHandler.h"
#include "shell/MessageDialogs.h"
#include "shell/Mnemonics.h"
#include "shell/OutlookBar.h"
#include "shell/StatisticsViewEventHandler.h"
#include "shell/SplashForm.h"
#include "shell/ViewManager.h"
#include "store/DataBaseDataModule.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {
QWidget* FixedStrip(QWidget* parent, int height, const char* name) {
    auto* strip = new QWidget(parent);
    strip->setObjectName(name);
    strip->setFixedHeight(height);
    return strip;
}

void RestoreCursor() {
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}
} // namespace

TMainForm::TMainForm(const TMainFormSetup& setup, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("Palvane");
    setMinimumSize(750, 600);
    BuildLayout();
    FormCreate(setup);
    UpdateTitle();
}

TMainForm::~TMainForm() {
    FormDestroy();
}

void TMainForm::BuildLayout() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    MainToolBarPanel = new QWidget(central);
    MainToolBarPanel->setObjectName("MainToolBarPanel");
    MainToolBarPanel->setMinimumHeight(27);
    auto* toolBarLayout = new QHBoxLayout(MainToolBarPanel);
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    toolBarLayout->setSpacing(0);
    column->addWidget(MainToolBarPanel);

    MainHeaderPanel = new QFrame(central);
    MainHeaderPanel->setObjectName("MainHeaderPanel");
    MainHeaderPanel->setFixedHeight(26);
    MainHeaderPanel->setStyleSheet("#MainHeaderPanel { background: rgb(15, 48, 99); }"
                                   "#MainHeaderPanel QLabel { color: white; }");
    auto* header = new QHBoxLayout(MainHeaderPanel);
    header->setContentsMargins(6, 0, 6, 0);
    header->setSpacing(6);
    MainHeaderIconImage = new QLabel(MainHeaderPanel);
    MainHeaderIconImage->setFixedSize(16, 16);
    MainHeaderLabel = new QLabel(MainHeaderPanel);
    QFont title("Tahoma", 12);
    title.setBold(true);
    MainHeaderLabel->setFont(title);
    MainSubHeaderLabel = new QLabel(MainHeaderPanel);
    MainSubHeaderLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(MainHeaderIconImage);
    header->addWidget(MainHeaderLabel);
    header->addStretch();
    header->addWidget(MainSubHeaderLabel);
    column->addWidget(MainHeaderPanel);

    MainSpacerPanel = FixedStrip(central, 2, "MainSpacerPanel");
    column->addWidget(MainSpacerPanel);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    OutLookPanel = new QWidget(central);
    OutLookPanel->setObjectName("OutLookPanel");
    OutLookPanel->setFixedWidth(121);
    auto* outlook = new QVBoxLayout(OutLookPanel);
    outlook->setContentsMargins(0, 0, 0, 0);
    MainOutlookBar = new TOutlookBar(OutLookPanel);
    outlook->addWidget(MainOutlookBar);
    OutlookSeperatorPanel = new QFrame(central);
    OutlookSeperatorPanel->setObjectName("OutlookSeperatorPanel");
    OutlookSeperatorPanel->setFixedWidth(4);
    MainEmbeddPanel = new QWidget(central);
    MainEmbeddPanel->setObjectName("MainEmbeddPanel");
    MainEmbeddPanel->setAttribute(Qt::WA_StyledBackground);
    MainEmbeddPanel->setStyleSheet("#MainEmbeddPanel { background: white; }");
    auto* embed = new QVBoxLayout(MainEmbeddPanel);
    embed->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(OutLookPanel);
    middle->addWidget(OutlookSeperatorPanel);
    middle->addWidget(MainEmbeddPanel, 1);
    column->addLayout(middle, 1);

    StatusSeperatorPanel = FixedStrip(central, 4, "StatusSeperatorPanel");
    column->addWidget(StatusSeperatorPanel);

    Panel1 = new QFrame(central);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedHeight(19);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    auto* status = new QHBoxLayout(Panel1);
    status->setContentsMargins(4, 0, 4, 0);
    MainStatusTextLabel = new QLabel(tr("Current view:"), Panel1);
    status->addWidget(MainStatusTextLabel);
    column->addWidget(Panel1);

    setCentralWidget(central);

    FileMenu = menuBar()->addMenu(tr("&File"));
    EditMenu = menuBar()->addMenu(tr("&Edit"));
    ViewMenu = menuBar()->addMenu(tr("&View"));
    ToolsMenu = menuBar()->addMenu(tr("&Tools"));
    HelpMenu = menuBar()->addMenu(tr("&Help"));
}

void TMainForm::FormCreate(const TMainFormSetup& setup) {
    TSplashForm::ShowStatus("setting up program");
    m_images = new TDataModule1(this);
    CreateDataStore(setup);
    m_actions = new TCommonActionsDataModule(setup.dialogs, this);
    // Shortcuts (Ctrl+1, F5 ...) work whichever view is shown.
    addActions(m_actions->Actions());
    m_actions->SetSideBarSelector([this](int index) { MainOutlookBar->SetSelectedItem(index); });

    HelpMenu->addAction(m_actions->CA_HelpAction);
    HelpMenu->addAction(m_actions->CA_BrowseOfficialWebsiteAction);
    HelpMenu->addSeparator();
    HelpMenu->addAction(m_actions->CA_AboutKIVAction);

    const QList<QIcon>& large = m_images->LargeIconImageList();
    MainOutlookBar->AddItem(large.value(0), tr("Managment"));
    MainOutlookBar->AddItem(large.value(1), tr("Reports"));
    MainOutlookBar->AddItem(large.value(2), tr("Statistics"));
    connect(MainOutlookBar, &TOutlookBar::ItemClick, this, &TMainForm::MainOutlookBarItemClick);

    CreateViews(setup);

    const auto views = Views();
    const auto gotoActions = GotoActions();
    for (size_t i = 0; i < views.size(); ++i) {
        gotoActions[i]->setEnabled(views[i] != nullptr);
        MainOutlookBar->Item(int(i))->setEnabled(views[i] != nullptr);
    }
    // Keyboard letters for the main menus, chosen once every view's items are there.
    for (TBaseViewForm* view : views)
        if (view)
            for (QMenu* menu : {view->BV_File_PopupMenu, view->BV_Edit_PopupMenu,
                                view->BV_View_PopupMenu, view->BV_Tools_PopupMenu})
                TMnemonics::Assign(menu);
    TMnemonics::Assign(HelpMenu);
    // The Management view shows itself; without it, show the first view there is.
    if (const TView* current = ViewManager().Current())
        ViewManager().MergeMenus(current->Form()); // again, with the letters
    else
        for (const TBaseViewForm* view : views)
            if (view) {
                ViewManager().SwitchToView(view->GetName());
                break;
            }

    MainOutlookBar->SetSelectedItem(0);
    TSplashForm::ShowStatus("setup complete");

    for (TBaseViewForm* view : views)
        if (view)
            MainEventHandler().AddListener(view);
    MainEventHandler().AddListener(this);

    RestoreCursor();
    MainEventHandler().Broadcast(Glo().Registry().GetShortcutVisible() ? evShowShortcuts
                                                                       : evHideShortcuts);
}

void TMainForm::CreateDataStore(const TMainFormSetup& setup) {
    if (Glo().DataStore())
        return;
    if (setup.dataStore) {
        Glo().SetDataStore(setup.dataStore());
        return;
    }
    // The store lives until the process ends; its connection closes with it.
    auto* store = new TDataBaseDataModule();
    const QString wanted = Glo().Registry().ReadActiveDatabase();
    const bool wantedMissing = !wanted.isEmpty() && !QFileInfo(wanted).isFile();
    const QString root = TPaths::DataRoot();
    const QString writeProblem = TPaths::WriteProblem(root);
    const QStringList earlier = TPendingNotices::Take();
    try {
        store->DataModuleCreate();
    } catch (const std::exception& error) {
        // No database could be opened: say why and start without one. In a folder that
        // cannot be written that follows from the folder, which is said once below.
        if (writeProblem.isEmpty())
            TMessageDialogs::ShowException(error);
    }
    Glo().SetDataStore(store);
    // Every file the start-up could not make there would be one more message.
    if (!writeProblem.isEmpty())
        TPendingNotices::Take();
    for (const QString& notice : earlier)
        TPendingNotices::Add(notice);
    if (!writeProblem.isEmpty())
        TPendingNotices::Add(
            QStringLiteral("Palvane cannot write to its data folder %1 (%2). Its files cannot "
                           "be set up there, and nothing can be saved until the folder can be "
                           "written.")
                .arg(QDir::toNativeSeparators(root), writeProblem));
    if (wantedMissing && store->IsOpen())
        TPendingNotices::Add(QStringLiteral("The database %1 was not found. Palvane opened %2 "
                                            "instead.")
                                 .arg(QDir::toNativeSeparators(wanted),
                                      QDir::toNativeSeparators(store->DatabaseFile())));
}

void TMainForm::CreateViews(const TMainFormSetup& setup) {
    // Left out after failing without a database too.
    std::array<bool, 3> leftOut = {false, false, false};
    const std::array<const TViewFactory*, 3> factories = {&setup.management, &setup.reports,
                                                          &setup.statistics};
    const std::array<const char*, 3> splashTexts = {"initializing view - management",
                                                    "initializing view - reports",
                                                    "initializing view - statistics"};
    std::array<TBaseViewForm**, 3> targets = {&m_managementView, &m_reportsView,
                                            &m_statisticsView};
    for (;;) {
        ViewManager().SetupHost(FileMenu, ViewMenu, EditMenu, ToolsMenu, MainToolBarPanel,
                                MainEmbeddPanel);
        size_t building = 0;
        try {
            for (; building < targets.size(); ++building)
                *targets[building] = leftOut[building]
                                       ? nullptr
                                       : CreateView(*factories[building], splashTexts[building]);
            return;
        } catch (const std::exception& error) {
            TMessageDialogs::ShowException(error);
        } catch (...) {
            TMessageDialogs::ShowException(std::runtime_error("An unknown error occurred."));
        }
        DropViews();
        TDataBaseDataModule* store = Glo().OpenStore();
        if (store)
            store->CloseDatabase();
        else
            leftOut[building] = true;
        WriteJournal(QStringLiteral("Building the views failed; built again without %1")
                         .arg(store ? QStringLiteral("a database") : QStringLiteral("a view")),
                     6);
    }
}

void TMainForm::DropViews() {
    // A view that threw from its constructor is gone, but its parts may still be
    // registered: forget them without calling them.
    ManagmentViewEventHandler().Clear();
    StatisticsViewEventHandler().Clear();
    ViewManager().Clear();
    for (TBaseViewForm** view : {&m_managementView, &m_reportsView, &m_statisticsView}) {
        delete *view;
        *view = nullptr;
    }
    // Sub-menus copied from a view belong to the root they were copied into.
    for (QMenu* root : {FileMenu, ViewMenu, EditMenu, ToolsMenu}) {
        root->clear();
        qDeleteAll(root->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    }
}

std::array<TBaseViewForm*, 3> TMainForm::Views() const {
    return {m_managementView, m_reportsView, m_statisticsView};
}

std::array<QAction*, 3> TMainForm::GotoActions() const {
    return {m_actions->CA_GotoManagementviewAction, m_actions->CA_GotoReportviewAction,
            m_actions->CA_GotoStatisticsviewAction};
}

TBaseViewForm* TMainForm::CreateView(const TViewFactory& factory, const QString& splashText) {
    TSplashForm::ShowStatus(splashText);
    if (!factory)
        return nullptr;
    TBaseViewForm* view = factory(MainEmbeddPanel);
    if (view && view != (ViewManager().Current() ? ViewManager().Current()->Form() : nullptr))
        view->setVisible(false);
    return view;
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    FormShow();
}

void TMainForm::FormShow() {
    TSplashForm::Free();
    RestoreCursor();
    if (m_firstShow) {
        UpdateTitle();
        m_firstShow = false;
    }
    SetSideBarVisible(Glo().Registry().GetShortcutVisible());
}

void TMainForm::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        FormClose();
}

void TMainForm::FormClose() {
    m_closing = true;
    MainEventHandler().RemoveListener(GetName());
    for (const char* name : MainViewNames)
        MainEventHandler().RemoveListener(name);
}

void TMainForm::FormDestroy() {
    // A window destroyed without being closed must not stay registered.
    if (!m_closing)
        FormClose();
    QCoreApplication::processEvents();
    delete m_managementView;
    delete m_reportsView;
    delete m_statisticsView;
    m_managementView = m_reportsView = m_statisticsView = nullptr;
    ViewManager().Clear();
    delete m_images;
    delete m_actions;
    m_images = nullptr;
    m_actions = nullptr;
    QCoreApplication::processEvents();
}

void TMainForm::MainOutlookBarItemClick(int index) {
    const auto actions = GotoActions();
    if (index >= 0 && index < int(actions.size()))
        actions[index]->trigger();
}

void TMainForm::BringForward() {
    WriteJournal("Window brought forward for a later start", 4);
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

QString TMainForm::TitleFor(const QString& databaseFile) {
    if (databaseFile.isEmpty())
        return QStringLiteral("Palvane");
    return QFileInfo(databaseFile).completeBaseName() + QStringLiteral(" \u2014 Palvane");
}

void TMainForm::UpdateTitle() {
    const TDataBaseDataModule* store = Glo().OpenStore();
    setWindowTitle(TitleFor(store ? store->DatabaseFile() : QString()));
}

void TMainForm::SetSideBarVisible(bool visible) {
    OutlookSeperatorPanel->setVisible(visible);
    OutLookPanel->setVisible(visible);
}

void TMainForm::Notify(TEventCode code, TObject*, const QString& text) {
    switch (code) {
    case evDatabaseOpened:
    case evUpdateAll:
        // Another database, or the open one renamed.
        UpdateTitle();
        break;
    case evPlayerSelected:
    case evSubHeaderText:
        MainSubHeaderLabel->setText(text);
        break;
    case evHideShortcuts:
        SetSideBarVisible(false);
        break;
    case evShowShortcuts:
        SetSideBarVisible(true);
        break;
    case evStatusText:
        MainStatusTextLabel->setText(text);
        break;
    case evHeaderIcon:
        if (!text.isEmpty()) {
            // An unknown name leaves the icon in place rather than blank it.
            const QIcon icon = TDataModule1::HeaderIcon(text);
            if (!icon.isNull()) {
                MainHeaderIconImage->setPixmap(icon.pixmap(16, 16));
                m_headerIconName = text;
            }
        }
        break;
    case evHeaderText:
        MainHeaderLabel->setText(text);
        break;
    default:
        break;
    }
}

QString TMainForm::MonthName(int number) {
    return TGlo::MonthName(number);
}
