/*
 * Both constructors take the view's info and differ only in where the context and the common
 * actions come from; each then calls Build. Build creates the popup menus, the hidden tool bar
 * with the New and Update buttons and the no-database line, then fills the common menu items. A
 * derived view then adds its own File items in front of m_fileEnd, lays itself out through
 * NewViewSplitter and calls RegisterView. The main window moves the tool bar in and out with
 * DockToolBar and UndockToolBar. showEvent and Notify keep the no-database line and the action
 * states current. When m_actions is nullptr, the common menus stay empty and the New button stays
 * disabled.
 */
#include "shell/BaseViewForm.h"

#include "shell/CommonActionsDataModule.h"
#include "shell/GlobalContext.h"
#include "app/MainEventHandler.h"
#include "shell/Mnemonics.h"
#include "shell/ViewManager.h"
#include "store/DataStore.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Unlike the other constructor, this one has no fallback: context.actions may be nullptr, and
// Build copes with that.
TBaseViewForm::TBaseViewForm(TViewInfo info, const TContext& context, QWidget* parent)
    : QWidget(parent), m_info(std::move(info)), m_context(context), m_actions(context.actions) {
    Build();
}

// The members are initialised in declaration order (info, context, actions), so GlobalContext() is
// taken before the actions are chosen.
TBaseViewForm::TBaseViewForm(TViewInfo info, TCommonActionsDataModule* actions, QWidget* parent)
    : QWidget(parent),
      m_info(std::move(info)),
      m_context(GlobalContext()),
      m_actions(actions ? actions : CommonActions()) {
    Build();
}

void TBaseViewForm::Build() {
    // The form paints its own background rather than showing the host's through it.
    setAutoFillBackground(true);

    BV_NewPopupMenu = new QMenu(this);
    BV_NewPopupMenu->setObjectName("BV_NewPopupMenu");
    BV_File_PopupMenu = new QMenu(this);
    BV_File_PopupMenu->setObjectName("BV_File_PopupMenu");
    BV_Edit_PopupMenu = new QMenu(this);
    BV_Edit_PopupMenu->setObjectName("BV_Edit_PopupMenu");
    BV_View_PopupMenu = new QMenu(this);
    BV_View_PopupMenu->setObjectName("BV_View_PopupMenu");
    BV_Tools_PopupMenu = new QMenu(this);
    BV_Tools_PopupMenu->setObjectName("BV_Tools_PopupMenu");

    // The tool bar is parented to the form but hidden; it only shows once DockToolBar moves it
    // into a host panel.
    BV_ToolBar = new QToolBar(this);
    BV_ToolBar->setObjectName("BV_ToolBar");
    BV_ToolBar->setIconSize(QSize(16, 16));
    BV_ToolBar->setMovable(false);
    BV_ToolBar->setFloatable(false);
    BV_ToolBar->setStyleSheet("QToolBar { border: 1px solid palette(mid); padding: 1px; }");
    BV_ToolBar->hide();

    BV_ToolButton = new QToolButton(BV_ToolBar);
    BV_ToolButton->setObjectName("BV_ToolButton");
    BV_ToolButton->setMenu(BV_NewPopupMenu);
    // MenuButtonPopup splits the button: the main part emits clicked, which is wired below, and
    // the arrow opens BV_NewPopupMenu.
    BV_ToolButton->setPopupMode(QToolButton::MenuButtonPopup);
    BV_ToolButton->setToolTip(tr("New"));
    BV_ToolBar->addWidget(BV_ToolButton);

    BV_UpdateToolButton = new QToolButton(BV_ToolBar);
    BV_UpdateToolButton->setObjectName("BV_UpdateToolButton");
    BV_ToolBar->addWidget(BV_UpdateToolButton);

    BV_NoDatabaseLabel = new QLabel(tr(NoDatabaseText), this);
    BV_NoDatabaseLabel->setObjectName("BV_NoDatabaseLabel");
    BV_NoDatabaseLabel->setWordWrap(true);
    BV_NoDatabaseLabel->setContentsMargins(8, 6, 8, 6);
    // As high as its text, never more: the view below takes the rest.
    QSizePolicy linePolicy = BV_NoDatabaseLabel->sizePolicy(); // keeps height-for-width
    linePolicy.setVerticalPolicy(QSizePolicy::Maximum);
    BV_NoDatabaseLabel->setSizePolicy(linePolicy);
    BV_NoDatabaseLabel->setStyleSheet(
        "#BV_NoDatabaseLabel { background: #FFF4CE; border-bottom: 1px solid #E0C36A; }");
    // This reflects the store's state at build time; showEvent and Notify refresh it later.
    UpdateNoDatabaseLabel();

    BuildCommonMenus();
    if (m_actions) {
        // The action is looked up again at click time, because NextNewAction may have changed
        // since UpdateNewButton ran, and a disabled action is never triggered.
        connect(BV_ToolButton, &QToolButton::clicked, this, [this] {
            if (QAction* action = m_actions->NextNewAction(); action && action->isEnabled())
                action->trigger();
        });
        // This keeps the button's enabled state and tooltip on the action a click would run,
        // whenever the action states change.
        connect(m_actions, &TCommonActionsDataModule::ActionStatesChanged, this,
                &TBaseViewForm::UpdateNewButton);
        UpdateNewButton();
    } else {
        // Without actions there is nothing for a click to run, and the New menu is empty.
        BV_ToolButton->setEnabled(false);
    }
}

// Each cleanup undoes something the view may have handed out: its name to the dispatcher and its
// tool bar to a host panel. Deleting a widget detaches it from whichever parent holds it, so the
// delete works whether the tool bar is docked or not.
TBaseViewForm::~TBaseViewForm() {
    // A view destroyed before the main window closes must not stay behind on the main
    // dispatcher.
    m_context.mainEvents.RemoveListener(m_info.name);
    // The tool bar may still sit in the main window's host panel.
    delete BV_ToolBar;
}

void TBaseViewForm::BuildCommonMenus() {
    TCommonActionsDataModule* actions = m_actions;
    if (!actions)
        return; // the view's own File items are all there is

    BV_ToolButton->setIcon(actions->CommonActionsImageList().value(6));
    BV_UpdateToolButton->setDefaultAction(actions->CA_UpdateAllAction);
    BV_NewPopupMenu->addAction(actions->CA_NewClubAction);
    BV_NewPopupMenu->addAction(actions->CA_NewTeamAction);
    BV_NewPopupMenu->addAction(actions->CA_NewPlayerAction);
    BV_NewPopupMenu->addSeparator();
    BV_NewPopupMenu->addAction(actions->CA_NewCityAction);
    BV_NewPopupMenu->addAction(actions->CA_NewCountryAction);
    BV_NewPopupMenu->addSeparator();
    BV_NewPopupMenu->addAction(actions->CA_NewContactLocationAction);
    BV_NewPopupMenu->addAction(actions->CA_NewContactTypeAction);

    QMenu* file = BV_File_PopupMenu;
    // File > New gets a snapshot of the New popup's actions as they stand now; actions added to
    // BV_NewPopupMenu later do not appear here.
    QMenu* newMenu = file->addMenu(tr("New"));
    newMenu->addActions(BV_NewPopupMenu->actions());
    file->addSeparator();
    QMenu* database = file->addMenu(tr("Database Management"));
    database->addAction(actions->CA_DBOperationsAction);
    database->addSeparator();
    database->addAction(actions->CA_DBRestoreAction);
    database->addAction(actions->CA_DBBackupAction);
    file->addSeparator();
    // Two separators in a row, with m_fileEnd as the second. The view's own items are inserted
    // between them; after AddFileAction(a) the menu reads Database Management, separator, a,
    // separator, Exit.
    m_fileEnd = file->addSeparator();
    file->addAction(actions->CA_ExitAction);

    BV_Edit_PopupMenu->addAction(actions->CA_RecentlyDeletedAction);
    BV_Edit_PopupMenu->addSeparator();
    QMenu* contact = BV_Edit_PopupMenu->addMenu(tr("Contact"));
    contact->addAction(actions->CA_ContactlocationsManagementAction);
    contact->addAction(actions->CA_ContacttypesManagementAction);
    QMenu* regional = BV_Edit_PopupMenu->addMenu(tr("Regional"));
    regional->addAction(actions->CA_CityManagmentAction);
    regional->addAction(actions->CA_CountryManagementAction);

    QMenu* goTo = BV_View_PopupMenu->addMenu(tr("Go To"));
    goTo->addActions(actions->GotoActions());
    BV_View_PopupMenu->addSeparator();

    BV_Tools_PopupMenu->addAction(actions->CA_DownloadDocumentTemplatesAction);
    BV_Tools_PopupMenu->addSeparator();
}

void TBaseViewForm::AddFileAction(QAction* action) {
    // Each call inserts right before m_fileEnd, so items keep their call order. Without actions
    // m_fileEnd is nullptr, and insertAction with a null "before" appends to the end of the menu.
    BV_File_PopupMenu->insertAction(m_fileEnd, action);
}

QMenu* TBaseViewForm::AddFileMenu(const QString& title) {
    // The File popup owns the new submenu.
    auto* menu = new QMenu(title, BV_File_PopupMenu);
    BV_File_PopupMenu->insertMenu(m_fileEnd, menu);
    return menu;
}

QWidget* TBaseViewForm::NewPanel(QWidget* parent, const QString& name) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

QVBoxLayout* TBaseViewForm::FlatLayout(QWidget* panel) {
    auto* layout = new QVBoxLayout(panel);
    // No margins and no spacing, so nested panels add no gaps of their own.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QSplitter* TBaseViewForm::NewViewSplitter(const QString& name) {
    // This installs the form's own layout, so a view calls it once. The no-database line goes
    // first so it sits above the splitter, and stretch 1 gives the splitter all the extra height.
    QVBoxLayout* layout = FlatLayout(this);
    layout->addWidget(BV_NoDatabaseLabel);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(name);
    // No pane can be dragged down to zero width.
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);
    return splitter;
}

void TBaseViewForm::AddHelpToolButton() {
    if (!m_actions)
        return;
    BV_ToolBar->addSeparator();
    BV_ToolBar->addAction(m_actions->CA_HelpAction);
}

void TBaseViewForm::RegisterView() {
    // A view becomes current on its own only when it is the first one registered; later views wait
    // until something switches to them.
    ViewManager().RegisterView(m_info.name, this, nullptr, vkMainView);
    if (!ViewManager().Current())
        ViewManager().SwitchToView(m_info.name);
}

void TBaseViewForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    TMainEventHandler& main = m_context.mainEvents;
    // The order matters: the status text comes first, then the derived view's ViewShowing hook,
    // then the header text, sub-header and icon.
    main.Broadcast(evStatusText, nullptr, "Current view: " + m_info.headerText);
    ViewShowing();
    main.Broadcast(evHeaderText, nullptr, m_info.headerText);
    // Sending an empty sub-header clears any sub-header the previous view left.
    main.Broadcast(evSubHeaderText, nullptr, QString());
    main.Broadcast(evHeaderIcon, nullptr, m_info.headerIcon);
    UpdateNoDatabaseLabel();
    // The action states are recomputed on every show, since they may have changed while another
    // view was current.
    if (m_actions)
        m_actions->UpdateActionStates();
}

void TBaseViewForm::UpdateNoDatabaseLabel() {
    // The line is visible exactly when the store reports no open database.
    BV_NoDatabaseLabel->setVisible(!m_context.store.IsOpen());
}

void TBaseViewForm::Notify(TEventCode code, TObject*, const QString&) {
    // Only events that can change what exists, or whether a database is open, refresh the line and
    // the action states; all others are ignored here.
    switch (code) {
    case evDatabaseOpened:
    case evUpdateAll:
    case evNewClubCreated:
    case evNewTeamCreated:
    case evPlayerAdded:
        UpdateNoDatabaseLabel();
        if (m_actions)
            m_actions->UpdateActionStates();
        break;
    default:
        break;
    }
}

void TBaseViewForm::UpdateNewButton() {
    QAction* next = m_actions ? m_actions->NextNewAction() : nullptr;
    // The button is enabled only when there is a next New action and that action is enabled.
    // Without one, the tooltip falls back to "New".
    BV_ToolButton->setEnabled(next && next->isEnabled());
    BV_ToolButton->setToolTip(next ? TMnemonics::Plain(next->text()) : tr("New"));
}

void TBaseViewForm::DockToolBar(QWidget* panel) {
    // A null panel leaves the tool bar where it is.
    if (!panel)
        return;
    // addWidget reparents the tool bar into the panel's layout. Without a layout it is only
    // reparented and keeps its own position.
    if (QLayout* layout = panel->layout())
        layout->addWidget(BV_ToolBar);
    else
        BV_ToolBar->setParent(panel);
    // Reparenting a widget hides it, so it must be shown again afterwards.
    BV_ToolBar->show();
}

void TBaseViewForm::UndockToolBar() {
    // The tool bar leaves the host's layout first, and only when the host is not this form and has
    // a layout. It is then reparented back and kept hidden until it is docked again.
    if (QWidget* host = BV_ToolBar->parentWidget(); host && host != this && host->layout())
        host->layout()->removeWidget(BV_ToolBar);
    BV_ToolBar->setParent(this);
    BV_ToolBar->hide();
}
