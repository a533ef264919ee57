/*
 * Builds and runs the main window. The constructor lays out the tool bar strip, header, side bar,
 * embed panel, status line and menus. FormCreate then creates the image and common-action modules,
 * fills the side bar from the context's view registrations, builds one view per registration and
 * adds the views and the window as listeners on the main dispatcher. After that, Notify routes
 * main-dispatcher events to the title, header, status line and side bar. FormClose removes the
 * listeners by name, and FormDestroy deletes the views and modules, calling FormClose itself when
 * no accepted close came first.
 */
#include "shell/MainForm.h"

#include "app/Glo.h"
#include "app/Journal.h"
#include "app/KIVRegistry.h"
#include "shell/BaseViewForm.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/DataModule1.h"
#include "app/MainEventHandler.h"
#include "shell/MessageDialogs.h"
#include "shell/Mnemonics.h"
#include "shell/OutlookBar.h"
#include "shell/SplashForm.h"
#include "shell/ViewManager.h"
#include "platform/ServerAddress.h"
#include "store/DataStore.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {
// Makes an empty strip of fixed height with an object name that a style sheet can address; it is
// used for the thin spacer and separator strips.
QWidget* FixedStrip(QWidget* parent, int height, const char* name) {
    auto* strip = new QWidget(parent);
    strip->setObjectName(name);
    strip->setFixedHeight(height);
    return strip;
}

// Qt keeps override cursors on a stack, so a single restore can leave an earlier one set; popping
// until none is left brings back the normal cursor.
void RestoreCursor() {
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}
} // namespace

// The order is needed: BuildLayout creates the menus and panels that FormCreate fills, and
// UpdateTitle then replaces the fixed title with one naming the open database.
TMainForm::TMainForm(const TContext& context, QWidget* parent)
    : QMainWindow(parent), m_context(context) {
    setWindowTitle("Palvane");
    setMinimumSize(750, 600);
    BuildLayout();
    FormCreate();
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
    // The ID selector limits the dark background and white text to this header and its labels.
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
    // A plain QWidget paints a style-sheet background only with WA_StyledBackground set.
    MainEmbeddPanel->setAttribute(Qt::WA_StyledBackground);
    MainEmbeddPanel->setStyleSheet("#MainEmbeddPanel { background: white; }");
    auto* embed = new QVBoxLayout(MainEmbeddPanel);
    embed->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(OutLookPanel);
    middle->addWidget(OutlookSeperatorPanel);
    // Stretch factor 1 gives the embed panel all the width left by the fixed-width side bar and
    // separator.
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

// Without registrations in the context, a static empty list is returned so callers can loop
// without a null check; being static, the reference stays valid after the call.
const TViewList& TMainForm::Registrations() const {
    static const TViewList none;
    return m_context.views ? *m_context.views : none;
}

void TMainForm::FormCreate() {
    TSplashForm::ShowStatus("setting up program");
    const TViewList& registrations = Registrations();
    QStringList sideBarIcons;
    // Icons are collected in registration order, so image i, side bar item i and registration i
    // all refer to the same view.
    for (const TViewRegistration& registration : registrations)
        sideBarIcons << registration.sideBarIcon;
    m_images = new TDataModule1(sideBarIcons, this);
    m_actions = new TCommonActionsDataModule(m_context, this);
    // The views get the actions through their context.
    m_context.actions = m_actions;
    // Shortcuts (Ctrl+1, F5 ...) work whichever view is shown.
    addActions(m_actions->Actions());
    // The actions select side bar items through this callback without knowing the bar; it captures
    // this, and the actions are deleted in FormDestroy before the window goes.
    m_actions->SetSideBarSelector([this](int index) { MainOutlookBar->SetSelectedItem(index); });

    HelpMenu->addAction(m_actions->CA_HelpAction);
    HelpMenu->addAction(m_actions->CA_BrowseOfficialWebsiteAction);
    HelpMenu->addSeparator();
    HelpMenu->addAction(m_actions->CA_AboutKIVAction);

    const QList<QIcon>& large = m_images->LargeIconImageList();
    // QList::value gives a null icon when the image list is shorter than the registrations, rather
    // than reading past its end.
    for (size_t i = 0; i < registrations.size(); ++i)
        MainOutlookBar->AddItem(large.value(int(i)), registrations[i].sideBarText);
    connect(MainOutlookBar, &TOutlookBar::ItemClick, this, &TMainForm::MainOutlookBarItemClick);

    CreateViews();

    // The go-to actions are indexed by view index, so the list needs at least as many entries as
    // m_views; a left-out view gets its action and side bar item disabled so it cannot be chosen.
    const QList<QAction*>& gotoActions = m_actions->GotoActions();
    for (size_t i = 0; i < m_views.size(); ++i) {
        gotoActions[int(i)]->setEnabled(m_views[i] != nullptr);
        MainOutlookBar->Item(int(i))->setEnabled(m_views[i] != nullptr);
    }
    // Keyboard letters for the main menus, chosen once every view's items are there.
    for (TBaseViewForm* view : m_views)
        if (view)
            for (QMenu* menu : {view->BV_File_PopupMenu, view->BV_Edit_PopupMenu,
                                view->BV_View_PopupMenu, view->BV_Tools_PopupMenu})
                TMnemonics::Assign(menu);
    // The Help menu holds only common actions, so its letters are assigned once here.
    TMnemonics::Assign(HelpMenu);
    // The first view shows itself; without it, show the first view there is.
    if (const TView* current = ViewManager().Current())
        ViewManager().MergeMenus(current->Form()); // again, with the letters
    else
        for (const TBaseViewForm* view : m_views)
            if (view) {
                // The switch is made by the view's GetName; break stops at the first view that was
                // built.
                ViewManager().SwitchToView(view->GetName());
                break;
            }

    // Stays 0 when no view is current, for example when every view was left out; otherwise it
    // becomes the current form's index, so the side bar highlights the view shown.
    int selected = 0;
    if (const TView* current = ViewManager().Current())
        for (size_t i = 0; i < m_views.size(); ++i)
            if (m_views[i] && m_views[i] == current->Form())
                selected = int(i);
    MainOutlookBar->SetSelectedItem(selected);
    TSplashForm::ShowStatus("setup complete");

    // Listeners are added only after the views are built and one is shown; left-out views are
    // skipped because their slots are null.
    for (TBaseViewForm* view : m_views)
        if (view)
            m_context.mainEvents.AddListener(view);
    m_context.mainEvents.AddListener(this);

    // Clears every override cursor still set at this point.
    RestoreCursor();
    // Reaches the views and this window, whose Notify shows or hides the side bar according to the
    // stored setting.
    m_context.mainEvents.Broadcast(m_context.registry.GetShortcutVisible() ? evShowShortcuts
                                                                           : evHideShortcuts);
}

void TMainForm::CreateViews() {
    const TViewList& registrations = Registrations();
    // Left out after failing without a database too.
    std::vector<bool> leftOut(registrations.size(), false);
    m_views.assign(registrations.size(), nullptr);
    // Each round installs the host again and rebuilds every view from the first; a round that
    // finishes without throwing returns. A failing round either closes the open database or leaves
    // out the view that threw. Example with views 0, 1 and 2, where 1 throws while a database is
    // open: round one shows the error, drops view 0 and closes the database; if 1 throws again in
    // round two it is marked left out, and round three builds 0 and 2 with m_views[1] null.
    for (;;) {
        ViewManager().SetupHost(FileMenu, ViewMenu, EditMenu, ToolsMenu, MainToolBarPanel,
                                MainEmbeddPanel);
        // Declared outside the try so the failure path knows which registration threw.
        size_t building = 0;
        try {
            for (; building < registrations.size(); ++building)
                m_views[building] =
                    leftOut[building] ? nullptr : CreateView(registrations[building]);
            return;
        } catch (const std::exception& error) {
            TMessageDialogs::ShowException(error);
        } catch (...) {
            TMessageDialogs::ShowException(std::runtime_error("An unknown error occurred."));
        }
        // Dropping first clears the dispatchers, the view manager and the merged menus, so the
        // next round starts with nothing registered.
        DropViews();
        const bool open = m_context.store.IsOpen();
        if (open)
            m_context.store.CloseDatabase();
        else
            leftOut[building] = true;
        // The journal line records which of the two was given up.
        WriteJournal(QStringLiteral("Building the views failed; built again without %1")
                         .arg(open ? QStringLiteral("a database") : QStringLiteral("a view")),
                     6);
    }
}

void TMainForm::DropViews() {
    // A view that threw from its constructor is gone, but its parts may still be
    // registered: forget them without calling them.
    for (const TViewRegistration& registration : Registrations())
        if (registration.dispatcher)
            registration.dispatcher->Clear();
    // The view manager forgets the views before they are deleted, so it keeps no pointer to a
    // deleted form.
    ViewManager().Clear();
    for (TBaseViewForm*& view : m_views) {
        delete view;
        view = nullptr;
    }
    // Sub-menus copied from a view belong to the root they were copied into.
    for (QMenu* root : {FileMenu, ViewMenu, EditMenu, ToolsMenu}) {
        root->clear();
        // clear() removes actions but not child QMenu objects, so the direct-child sub-menus
        // copied into each root are deleted here.
        qDeleteAll(root->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    }
}

TBaseViewForm* TMainForm::View(int index) const {
    // Any index out of range, negative included, gives nullptr just as a left-out view does.
    return index >= 0 && index < int(m_views.size()) ? m_views[size_t(index)] : nullptr;
}

TBaseViewForm* TMainForm::ViewNamed(const QString& name) const {
    // Searches the built views in order, skipping left-out slots; the first name match wins.
    for (TBaseViewForm* view : m_views)
        if (view && view->GetName() == name)
            return view;
    return nullptr;
}

TBaseViewForm* TMainForm::CreateView(const TViewRegistration& registration) {
    TSplashForm::ShowStatus("initializing view - " + registration.headerText.toLower());
    // A registration without a factory is left out quietly rather than counted as a failure.
    if (!registration.factory)
        return nullptr;
    TBaseViewForm* view = registration.factory(m_context, MainEmbeddPanel);
    // Every built view except the current one is hidden, so only the view the manager shows
    // appears in the embed panel.
    if (view && view != (ViewManager().Current() ? ViewManager().Current()->Form() : nullptr))
        view->setVisible(false);
    return view;
}

void TMainForm::showEvent(QShowEvent* event) {
    // Runs on every show, not only the first; the base handler runs before FormShow.
    QMainWindow::showEvent(event);
    FormShow();
}

void TMainForm::FormShow() {
    TSplashForm::Free();
    RestoreCursor();
    // The title is refreshed only on the first show; every show sets the side bar from the stored
    // setting.
    if (m_firstShow) {
        UpdateTitle();
        m_firstShow = false;
    }
    SetSideBarVisible(m_context.registry.GetShortcutVisible());
}

void TMainForm::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // FormClose runs only for an accepted close, so a refused close leaves the listeners
    // registered.
    if (event->isAccepted())
        FormClose();
}

void TMainForm::FormClose() {
    // Marks the listeners as removed, so FormDestroy does not remove them a second time.
    m_closing = true;
    m_context.mainEvents.RemoveListener(GetName());
    // Each registration's name is removed, whether or not its view was built.
    for (const TViewRegistration& registration : Registrations())
        m_context.mainEvents.RemoveListener(registration.name);
}

void TMainForm::FormDestroy() {
    // A window destroyed without being closed must not stay registered.
    if (!m_closing)
        FormClose();
    // Pending events are handled while the views still exist, before they are deleted.
    QCoreApplication::processEvents();
    for (TBaseViewForm*& view : m_views) {
        delete view;
        view = nullptr;
    }
    ViewManager().Clear();
    // The modules go after the views, which were built with the actions in their context; the
    // pointers are nulled so StoreStateChanged finds no actions.
    delete m_images;
    delete m_actions;
    m_images = nullptr;
    m_actions = nullptr;
    QCoreApplication::processEvents();
}

void TMainForm::MainOutlookBarItemClick(int index) {
    const QList<QAction*>& actions = m_actions->GotoActions();
    // Side bar item i triggers go-to action i, the same action its shortcut uses; out-of-range
    // indexes are ignored.
    if (index >= 0 && index < actions.size())
        actions[index]->trigger();
}

void TMainForm::BringForward() {
    WriteJournal("Window brought forward for a later start", 4);
    // Clears only the minimized flag and keeps the others, such as maximized, before showing and
    // raising.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

QString TMainForm::TitleFor(const QString& databaseFile, bool readOnly) {
    if (databaseFile.isEmpty())
        return QStringLiteral("Palvane");
    const std::optional<TServerAddress> server = TServerAddress::FromText(databaseFile);
    // A text that parses as a server address gives its database name; otherwise completeBaseName
    // drops only the last suffix, so "a.b.kiv" gives "a.b".
    const QString name = server ? server->database : QFileInfo(databaseFile).completeBaseName();
    return name + QStringLiteral(" \u2014 Palvane") +
           (readOnly ? QStringLiteral(" (read only)") : QString());
}

void TMainForm::UpdateTitle() {
    const TDataStore& store = m_context.store;
    // A closed store gives the bare program name, whatever file was open before.
    setWindowTitle(store.IsOpen() ? TitleFor(store.DatabaseFile(), store.IsReadOnly())
                                  : TitleFor(QString()));
}

void TMainForm::StoreStateChanged() {
    UpdateTitle();
    // m_actions is null before FormCreate and after FormDestroy; then only the title changes.
    if (m_actions)
        m_actions->UpdateActionStates();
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
        // Both events put the sender's text in the sub-header as it is.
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
                // The name is stored only when the icon was found, so HeaderIconName follows the
                // icon actually shown.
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
    // Forwards to TGlo, so both return the same names.
    return TGlo::MonthName(number);
}
