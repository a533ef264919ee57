/*
 * Builds the Statistics view and relays events into it. The constructor makes the information pane
 * and the birthday overview, then the actions, layout, tree and menus. It registers the pane, the
 * overview and the form itself on the Statistics dispatcher before anything is broadcast on it.
 * Notify turns the main window's database events into evReload and a club and team load on that
 * dispatcher. A club load asked for while the view is hidden is held in m_clubPending until
 * ViewShowing. Every change of pane visibility goes through ShowInformationPane, which also stores
 * it.
 */
#include "statistics/StatisticsViewForm.h"

#include "app/KIVRegistry.h"
#include "app/Progress.h"
#include "shell/DataModule1.h"
#include "shell/InformationSubForm.h"
#include "app/MainEventHandler.h"
#include "app/StatisticsViewEventHandler.h"
#include "statistics/BirthdaySubForm.h"
#include "store/DataStore.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

TStatisticsViewForm::TStatisticsViewForm(const TContext& context, QWidget* parent)
    : TBaseViewForm({ViewName, "Statistics", "ICON_STATISTICSONEPIE_16X16"}, context, parent),
      m_context(context) {
    setObjectName("TStatisticsViewForm");
    // The pane is made before BuildLayout, which places it and this form's overview. The
    // destructor deletes the pane explicitly.
    InformationPane = new TInformationSubForm(m_context, m_context.statisticsEvents, this);
    // The overview is owned by m_subForms. It takes a parent only when BuildLayout puts it into a
    // layout.
    auto birthday = std::make_unique<TBirthdaySubForm>(m_context.store, m_context.statisticsEvents);
    BirthdayForm = birthday.get();
    m_subForms.push_back(std::move(birthday));
    // Order matters here. BuildMenus adds the actions CreateActions makes, and BuildTree fills the
    // FilterTreeList that BuildLayout creates.
    CreateActions();
    BuildLayout();
    BuildTree();
    BuildMenus();

    TStatisticsViewEventHandler& dispatcher = m_context.statisticsEvents;
    // Listeners are registered before the broadcasts below, so the pane and overview receive
    // evClubLoaded, evShowTeam and the visibility event.
    dispatcher.AddListener(InformationPane);
    dispatcher.AddListener(BirthdayForm);
    dispatcher.AddListener(this);

    RegisterView();
    LoadClubAndFirstTeam();
    // The stored setting is applied by broadcast. This form is a listener, so its own Notify calls
    // ShowInformationPane.
    dispatcher.Broadcast(m_context.registry.GetStatisticsInformationVisible()
                             ? evStatInformationShow
                             : evStatInformationHide);
}

TStatisticsViewForm::~TStatisticsViewForm() {
    // Listeners are removed by name while the objects still exist, so the dispatcher never reaches
    // a deleted form.
    for (const IListener* listener : std::initializer_list<const IListener*>{
             this, BirthdayForm, InformationPane})
        m_context.statisticsEvents.RemoveListener(listener->GetName());
    // The overview is destroyed before the pane.
    m_subForms.clear();
    delete InformationPane;
}

void TStatisticsViewForm::CreateActions() {
    auto newAction = [this](const QString& name, const QString& caption) {
        // Each action is owned by the form and added to it, so its shortcut is registered on this
        // widget.
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        addAction(action);
        return action;
    };
    SV_InformationAction = newAction("SV_InformationAction", "Information");
    SV_InformationAction->setCheckable(true);
    SV_UpdateAction = newAction("SV_UpdateAction", "Update");
    // F5 is the program-wide update (which reloads this view too); here it is only shown.
    SV_UpdateAction->setShortcut(QKeySequence(Qt::Key_F5));
    // With WidgetShortcut, F5 triggers this action only while the form itself has focus.
    SV_UpdateAction->setShortcutContext(Qt::WidgetShortcut);
    if (Actions())
        SV_UpdateAction->setIcon(TDataModule1::Icon("update16"));
    SV_OutlookbarAction = newAction("SV_OutlookbarAction", "Outlookbar");
    SV_OutlookbarAction->setCheckable(true);
    SV_OutlookbarAction->setChecked(true);
    // "Print" and "Export To Textfile..." have no command in this view.
    SV_PrintAction = newAction("SV_PrintAction", "Print");
    SV_PrintAction->setEnabled(false);
    SV_TextfileExportAction = newAction("SV_TextfileExportAction", "Export To Textfile...");
    SV_TextfileExportAction->setEnabled(false);

    connect(SV_InformationAction, &QAction::triggered, this,
            &TStatisticsViewForm::SV_InformationActionExecute);
    connect(SV_UpdateAction, &QAction::triggered, this,
            &TStatisticsViewForm::SV_UpdateActionExecute);
    // Qt flips the check before triggered fires. For example, an unchecked item clicked arrives
    // with checked true. It is reset to false, evShowShortcuts is broadcast, and Notify then sets
    // it to true.
    connect(SV_OutlookbarAction, &QAction::triggered, this, [this](bool checked) {
        // The mark follows the answering event, so every view's item agrees.
        SV_OutlookbarAction->setChecked(!checked);
        m_context.mainEvents.Broadcast(checked ? evShowShortcuts : evHideShortcuts);
    });
}

void TStatisticsViewForm::BuildLayout() {
    MainSplitter = NewViewSplitter("MainSplitter");
    // The workspace has stretch 1, so resizing the window widens the birthday overview and the
    // left side keeps its width.
    MainSplitter->setHandleWidth(4);

    StatisticsViewLeftsidePanel = NewPanel(MainSplitter, "StatisticsViewLeftsidePanel");
    StatisticsViewLeftsidePanel->setMinimumWidth(118);
    QVBoxLayout* left = FlatLayout(StatisticsViewLeftsidePanel);
    FilterTreeList = new QTreeWidget(StatisticsViewLeftsidePanel);
    FilterTreeList->setObjectName("FilterTreeList");
    InformationSeperatorPanel = NewPanel(StatisticsViewLeftsidePanel, "InformationSeperatorPanel");
    InformationSeperatorPanel->setFixedHeight(6);
    InfoContainerPanel = NewPanel(StatisticsViewLeftsidePanel, "InfoContainerPanel");
    FlatLayout(InfoContainerPanel)->addWidget(InformationPane);
    // Stretch 1 on the tree lets it take the spare height; the separator and the pane keep theirs.
    left->addWidget(FilterTreeList, 1);
    left->addWidget(InformationSeperatorPanel);
    left->addWidget(InfoContainerPanel);

    StatisticsViewWorkspacePanel = NewPanel(MainSplitter, "StatisticsViewWorkspacePanel");
    FlatLayout(StatisticsViewWorkspacePanel)->addWidget(BirthdayForm);

    MainSplitter->addWidget(StatisticsViewLeftsidePanel);
    MainSplitter->addWidget(StatisticsViewWorkspacePanel);
    MainSplitter->setStretchFactor(1, 1);
    MainSplitter->setSizes({241, 600});

    // The name is what Notify compares on evPaneClosed, so only this pane's close hides it.
    InformationPane->setObjectName(PaneName);
    InformationPane->OpenSection(TInformationSubForm::scPlayer);
    // Until a player is selected, the pane shows the player section empty.
    InformationPane->ShowPlayer(nullptr);
}

void TStatisticsViewForm::BuildTree() {
    FilterTreeList->setColumnCount(1);
    FilterTreeList->setHeaderHidden(true);
    // Members is the only top-level item and Birthdays its only child, so only Birthdays sets a
    // sub-header.
    auto* members = new QTreeWidgetItem(FilterTreeList, {tr("Members")});
    members->setIcon(0, TDataModule1::Icon("management16"));
    auto* birthdays = new QTreeWidgetItem(members, {tr("Birthdays")});
    birthdays->setIcon(0, TDataModule1::Icon("statistics16"));
    members->setExpanded(true);
    connect(FilterTreeList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { FilterTreeListChangeNode(current); });
}

void TStatisticsViewForm::BuildMenus() {
    AddHelpToolButton();

    FilterPopupMenu = new QMenu(this);
    FilterPopupMenu->setObjectName("FilterPopupMenu");
    QMenu* view = FilterPopupMenu->addMenu(tr("View"));
    view->addAction(SV_InformationAction);
    view->addAction(SV_OutlookbarAction);
    FilterPopupMenu->addAction(SV_UpdateAction);
    FilterTreeList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FilterTreeList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The tree reports the request in viewport coordinates, so the point is mapped from the
        // viewport.
        FilterPopupMenu->popup(FilterTreeList->viewport()->mapToGlobal(at));
    });

    AddFileAction(SV_PrintAction);
    AddFileMenu(tr("Export"))->addAction(SV_TextfileExportAction);
    // The same actions appear in both menus, so their check marks always agree.
    BV_View_PopupMenu->addAction(SV_InformationAction);
    BV_View_PopupMenu->addSeparator();
    BV_View_PopupMenu->addAction(SV_OutlookbarAction);
}

void TStatisticsViewForm::LoadClubAndFirstTeam() {
    // The pane counts the club's players: not worth it for a view nobody looks at.
    m_clubPending = !isVisible();
    if (m_clubPending)
        return;
    TDataStore& store = m_context.store;
    // With no database open nothing is broadcast. The flag stays false, so showing the view later
    // does not try again.
    if (!store.IsOpen())
        return;
    TStatisticsViewEventHandler& dispatcher = m_context.statisticsEvents;
    TClubInfo club;
    store.GetClub(club);
    // The club is passed by address and lives only until this call returns. Listeners must copy
    // what they keep.
    dispatcher.Broadcast(evClubLoaded, &club);
    TTeamList teams;
    store.GetTeams(teams);
    if (!teams.empty())
        dispatcher.Broadcast(evShowTeam, teams.front().get());
}

void TStatisticsViewForm::ViewShowing() {
    if (m_clubPending)
        LoadClubAndFirstTeam();
}

void TStatisticsViewForm::Notify(TEventCode code, TObject* object, const QString& text) {
    // The base form handles the event first; the switch adds only the Statistics-specific relays.
    TBaseViewForm::Notify(code, object, text);
    TStatisticsViewEventHandler& dispatcher = m_context.statisticsEvents;
    switch (code) {
    case evDatabaseOpened:
        m_context.progress.SetStatus("Updating views - Statistics");
        // The progress position is the Statistics view's step in the update that opening a
        // database starts.
        m_context.progress.SetPosition(6);
        // evReload goes before the club load, so the overview refreshes (at once or when next
        // shown) before the pane receives the club.
        dispatcher.Broadcast(evReload);
        LoadClubAndFirstTeam();
        break;
    case evUpdateAll:
        dispatcher.Broadcast(evReload);
        LoadClubAndFirstTeam();
        break;
    case evPlayerAdded:
        // A new player belongs in the overview (read when the view is next shown).
        dispatcher.Broadcast(evReload);
        break;
    case evHideShortcuts:
    case evShowShortcuts: {
        const bool shown = code == evShowShortcuts;
        SV_OutlookbarAction->setChecked(shown);
        dispatcher.Broadcast(shown ? evShortcutsShown : evShortcutsHidden);
        break;
    }
    case evPaneClosed:
        // Only an object that is a QObject named PaneName counts, so closing another view's pane
        // leaves this one as it is.
        if (auto* pane = dynamic_cast<QObject*>(object); pane && pane->objectName() == PaneName)
            ShowInformationPane(false);
        break;
    case evStatInformationShow:
    case evStatInformationHide:
        // Both the startup broadcast and a stored setting arrive here.
        ShowInformationPane(code == evStatInformationShow);
        break;
    default:
        break;
    }
}

void TStatisticsViewForm::ShowInformationPane(bool visible) {
    SV_InformationAction->setChecked(visible);
    InformationSeperatorPanel->setVisible(visible);
    InfoContainerPanel->setVisible(visible);
    // The visibility is written on every change, so the next start reopens the view as it was
    // left.
    m_context.registry.SetStatisticsInformationVisible(visible);
}

void TStatisticsViewForm::SV_InformationActionExecute() {
    // The click has flipped the mark: the new state is the checked one.
    ShowInformationPane(SV_InformationAction->isChecked());
}

void TStatisticsViewForm::SV_UpdateActionExecute() {
    m_context.statisticsEvents.Broadcast(evReload);
}

// A parent-less item is a group heading. Its text is not sent as the main window's sub-header.
void TStatisticsViewForm::FilterTreeListChangeNode(QTreeWidgetItem* current) {
    // Only the second level names a statistic.
    if (current && current->parent())
        m_context.mainEvents.Broadcast(evSubHeaderText, nullptr, current->text(0));
}
