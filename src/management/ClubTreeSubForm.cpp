/*
 * Shows the club as a tree of team groups, teams and players in a QTreeView, and keeps the rest of
 * the management view in step with it. Load reads the club, the teams (sorted by subname) and the
 * ids of the teams that have players. Build turns these into nodes. A team's players are read only
 * when the model asks for them through the fetcher, and each one is appended to m_players. Every
 * node's data holds a kind and an index into m_teams or m_players, which TeamOf and PlayerOf
 * resolve. Changing the focus broadcasts what the node stands for. Reload rebuilds the tree but
 * keeps the focused item (by id) and the saved view state. Menu items are enabled from the focused
 * node and from whether the store is open and writable.
 */
#include "management/ClubTreeSubForm.h"

#include "shell/BuildClass.h"
#include "shell/ClubTreeModel.h"
#include "shell/InformationSubForm.h"
#include "management/ContextMenuKey.h"
#include "management/PaneToggle.h"
#include "management/PlayerChange.h"
#include "management/SortedPlace.h"
#include "management/TextRank.h"
#include "model/StringList.h"
#include "model/TextOrder.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/DataModule1.h"
#include "shell/Dialogs.h"
#include "app/MainEventHandler.h"
#include "app/ManagmentViewEventHandler.h"
#include "shell/MessageDialogs.h"
#include "store/DataStore.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

// Without a focused team the item keeps its neutral caption, not the last team's state.
const QString TeamActiveCaption = QStringLiteral("Set Team Inactive");
// MakeTeamInactiveMenuItemClick compares the item's current text with SetActiveCaption to choose
// the new state, so these captions also carry the team's state.
const QString SetActiveCaption = QStringLiteral("Set As &Active");
const QString SetInactiveCaption = QStringLiteral("Set As &inactive");

// Single quotes around the text, embedded ones doubled.
QString Quoted(const QString& text) {
    // For example, O'Hara becomes 'O''Hara'.
    return "'" + QString(text).replace("'", "''") + "'";
}

// Names in the tree are ordered without regard to letter case.
QCollator NameOrder() {
    return TTextOrder::Collator(Qt::CaseInsensitive);
}

// Stable, by the field; each distinct text is collated once (names repeat), the records
// are ordered by rank.
template <class T> void SortBy(TRecordList<T>& list, QString T::*field) {
    // The field texts are copied out in list order, so texts[i] belongs to list[i].
    std::vector<QString> texts;
    texts.reserve(list.size());
    for (const auto& record : list)
        texts.push_back((*record).*field);
    // Ranks stand for the collated order: a lower rank sorts first. Only ranks are compared below,
    // so the collator does not run inside the sort.
    const std::vector<int> ranks = TTextRank::Ranks(texts, NameOrder());
    std::vector<int> order(list.size());
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted rather than records. For example, ranks 1, 0, 1 give the order 1, 0, 2,
    // and the two records of equal rank keep their original order.
    std::stable_sort(order.begin(), order.end(),
                     [&ranks](int a, int b) { return ranks[a] < ranks[b]; });
    TRecordList<T> sorted;
    sorted.reserve(list.size());
    // Records are moved out of the old list, which is then replaced as a whole.
    for (int index : order)
        sorted.push_back(std::move(list[size_t(index)]));
    list = std::move(sorted);
}

// The item broadcasts the show or hide code through PaneToggle. Its checked state is kept in step
// with the panes by Notify.
QAction* AddPaneItem(QMenu* menu, TEventHandler& dispatcher, const QString& caption,
                     TEventCode show, TEventCode hide) {
    QAction* item = menu->addAction(caption);
    PaneToggle::Connect(item, dispatcher, show, hide);
    return item;
}

} // namespace

TClubTreeSubForm::TClubTreeSubForm(const TContext& context, TCommonActionsDataModule* actions,
                                   QWidget* parent)
    : QWidget(parent), m_context(context), m_cache(TClubTreeModel::KeyRole) {
    setObjectName("TClubTreeSubForm");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    VST = new QTreeView(this);
    VST->setObjectName("VST");
    VST->setHeaderHidden(true);
    VST->setUniformRowHeights(true);
    VST->setContextMenuPolicy(Qt::CustomContextMenu);
    m_model = new TClubTreeModel(VST);
    // The model calls this when a team node's players are to be read, which is the only place
    // players enter m_players apart from PlayerModified.
    m_model->SetFetcher([this](const QModelIndex& teamNode) { FetchPlayers(teamNode); });
    VST->setModel(m_model);
    layout->addWidget(VST);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    // Without the common actions there is no New submenu and no ActionStatesChanged connection, so
    // menu states then follow only this form's own calls.
    if (actions) {
        QMenu* newMenu = PopupMenu->addMenu("New");
        newMenu->addAction(actions->CA_NewClubAction);
        newMenu->addAction(actions->CA_NewTeamAction);
        newMenu->addAction(actions->CA_NewPlayerAction);
    }
    ModifyMenuItem = PopupMenu->addAction(TDataModule1::Icon("modify16"), "Modify...");
    MakeTeamInactiveMenuItem = PopupMenu->addAction(TeamActiveCaption);
    DeleteTeamAction = new QAction(TDataModule1::Icon("deleteteam16"), "Delete Team", this);
    DeleteTeamAction->setShortcut(QKeySequence::Delete);
    // Del deletes a team only while the tree has the focus (the grid deletes players).
    DeleteTeamAction->setShortcutContext(Qt::WidgetShortcut);
    VST->addAction(DeleteTeamAction);
    PopupMenu->addAction(DeleteTeamAction);
    HistoryMenuItem = PopupMenu->addAction("History...");
    HistoryMenuItem->setObjectName("HistoryMenuItem");
    QMenu* viewMenu = PopupMenu->addMenu("View");
    TManagmentViewEventHandler& events = m_context.managementEvents;
    View_QuickFilterMenuItem =
        AddPaneItem(viewMenu, events, "QuickFilter", evQuickFilterShow, evQuickFilterHide);
    View_FolderMenuItem = AddPaneItem(viewMenu, events, "Folder", evFolderShow, evFolderHide);
    View_InformationMenuItem =
        AddPaneItem(viewMenu, events, "Information", evInformationShow, evInformationHide);
    viewMenu->addSeparator();
    OutlookbarAction = viewMenu->addAction("Outlookbar");
    PaneToggle::Connect(OutlookbarAction, m_context.mainEvents, evShowShortcuts, evHideShortcuts);
    // The shortcut bar starts shown; after that the evShortcutsHidden and evShortcutsShown cases
    // of Notify keep this check in step.
    OutlookbarAction->setChecked(true);
    // F5 is the program-wide update; here it is only shown in the menu.
    UpdateAction = PopupMenu->addAction("Update");
    UpdateAction->setShortcut(QKeySequence(Qt::Key_F5));
    UpdateAction->setShortcutContext(Qt::WidgetShortcut);

    connect(ModifyMenuItem, &QAction::triggered, this, &TClubTreeSubForm::ModifyMenuItemClick);
    // A reader's login, or a server out of reach, changes nothing.
    if (actions)
        connect(actions, &TCommonActionsDataModule::ActionStatesChanged, this,
                &TClubTreeSubForm::RefreshMenuStates);
    connect(MakeTeamInactiveMenuItem, &QAction::triggered, this,
            &TClubTreeSubForm::MakeTeamInactiveMenuItemClick);
    connect(DeleteTeamAction, &QAction::triggered, this,
            &TClubTreeSubForm::DeleteTeamActionExecute);
    connect(UpdateAction, &QAction::triggered, this, &TClubTreeSubForm::Reload);
    connect(HistoryMenuItem, &QAction::triggered, this, &TClubTreeSubForm::HistoryMenuItemClick);
    // A view expanding a node whose layout is still pending does not fetch by itself.
    connect(VST, &QTreeView::expanded, this, [this](const QModelIndex& node) {
        if (m_model->canFetchMore(node))
            m_model->fetchMore(node);
    });
    // Every change of the current node goes through VSTChange, including those made by Mark and
    // RestoreMark.
    connect(VST->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { VSTChange(current); });
    connect(VST, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu->popup(VST->viewport()->mapToGlobal(pos)); });
    TContextMenuKey::Attach(VST, PopupMenu);
    // A player opens for editing; the club, groups and teams open and close as before.
    connect(VST, &QTreeView::doubleClicked, this, [this](const QModelIndex& node) {
        // PlayerOf is non-null only for a valid player node, so other kinds fall through to the
        // view's default expand and collapse.
        if (PlayerOf(node))
            ModifyMenuItemClick();
    });

    // Load must come before Build, which reads m_club and m_teams. RefreshMenuStates needs the
    // built model to find the focused node.
    Load();
    Build();
    RefreshMenuStates();
}

TClubTreeSubForm::~TClubTreeSubForm() = default;

QString TClubTreeSubForm::GetName() const {
    return QStringLiteral("SubForm - ClubTree");
}

// Events that change the club's teams or players rebuild the tree through Reload, which keeps the
// focus. The others only keep the View menu checks and the shortcut bar check in step with the
// panes.
void TClubTreeSubForm::Notify(TEventCode code, TObject* object, const QString&) {
    switch (code) {
    case evPlayerDeleted:
    case evTeamAdded:
    case evTeamDeleted:
    case evReload:
    case evUpdate:
        Reload();
        break;
    case evShortcutsHidden:
        OutlookbarAction->setChecked(false);
        break;
    case evShortcutsShown:
        OutlookbarAction->setChecked(true);
        break;
    case evPaneClosed:
        // Only the management view's information pane unchecks the item; other panes closing leave
        // it as it is.
        if (TInformationSubForm::IsManagementPane(object))
            View_InformationMenuItem->setChecked(false);
        break;
    case evInformationHide:
        View_InformationMenuItem->setChecked(false);
        break;
    case evQuickFilterClosed:
    case evQuickFilterHide:
        View_QuickFilterMenuItem->setChecked(false);
        break;
    case evQuickFilterShow:
        View_QuickFilterMenuItem->setChecked(true);
        break;
    case evInformationShow:
        View_InformationMenuItem->setChecked(true);
        break;
    case evFolderShow:
        View_FolderMenuItem->setChecked(true);
        break;
    case evFolderHide:
        View_FolderMenuItem->setChecked(false);
        break;
    case evBuildTree:
        SelectFirstTeam();
        break;
    case evPlayerModified:
        // The player is taken only when the object is a TPlayerInfo; anything else is ignored.
        if (const auto* player = dynamic_cast<TPlayerInfo*>(object))
            PlayerModified(*player);
        break;
    default:
        break;
    }
}

// Players are read per team when its node is first expanded: a club may keep every
// season's players, and nobody looks at all of them at once.
void TClubTreeSubForm::Load() {
    // Everything is reset first, so a closed store leaves an empty club and no teams, and Build
    // then shows just that.
    m_club = TClubInfo();
    m_teams.clear();
    m_players.clear();
    m_teamsWithPlayers.clear();
    if (TDataStore& store = m_context.store; store.IsOpen()) {
        store.GetClub(m_club);
        store.GetTeams(m_teams);
        const QList<int> ids = store.GetTeamsWithPlayers();
        // Only ids are kept here; the builder uses them to tell which team nodes have players to
        // fetch.
        m_teamsWithPlayers = QSet<int>(ids.cbegin(), ids.cend());
    }
    // Teams are ordered by subname with letter case ignored; teams with the same subname keep the
    // store's order.
    SortBy(m_teams, &TTeamInfo::teamsubname);
}

void TClubTreeSubForm::Build() {
    m_context.builder.BuildClubTree(VST, m_club, 3, nullptr, m_teams, m_teamsWithPlayers);
}

void TClubTreeSubForm::FetchPlayers(const QModelIndex& teamNode) {
    const TTeamInfo* team = TeamOf(teamNode);
    if (!team || !m_context.store.IsOpen())
        return;
    // By first name, letter case ignored; equal names keep the store's order.
    TPlayerList players;
    // Only players whose default team is this one are read, which is why FindPlayerNode looks
    // under the default team alone.
    m_context.store.GetPlayersOfDefaultTeams({team->teamid}, players);
    SortBy(players, &TPlayerInfo::name_first);
    // m_players only grows until the next Load, so the index given to each node stays valid while
    // the tree exists.
    for (auto& player : players) {
        m_players.push_back(std::move(player));
        TBuildClass::AddPlayerNode(*m_model, teamNode, *m_players.back(),
                                   int(m_players.size()) - 1);
    }
}

void TClubTreeSubForm::Reload() {
    // The mark holds ids and keys rather than model indices, because Load replaces m_teams and
    // m_players and Build makes new nodes.
    const TMark mark = FocusedMark();
    m_cache.Save(*VST);
    Load();
    Build();
    m_cache.Restore(*VST);
    RestoreMark(mark);
    RefreshMenuStates();
}

// Teams and players are marked by id and groups by key. The club and any other kind are marked by
// kind alone, and nothing focused gives an empty mark.
TClubTreeSubForm::TMark TClubTreeSubForm::FocusedMark() const {
    const QModelIndex node = FocusedNode();
    const TNodeData* data = m_model->NodeData(node);
    if (!data)
        return {};
    switch (data->kind) {
    case nkTeamGroup:
        return {nkTeamGroup, 0, data->key};
    case nkTeam:
        return {nkTeam, TeamOf(node)->teamid, {}};
    case nkPlayer:
        return {nkPlayer, PlayerOf(node)->playerid, {}};
    default:
        return {data->kind, 0, {}};
    }
}

void TClubTreeSubForm::RestoreMark(const TMark& mark) {
    // The club node is the model's first top-level row, and the groups are its children.
    const QModelIndex clubNode = m_model->index(0, 0);
    QModelIndex node;
    switch (mark.kind) {
    case nkClub:
        node = clubNode;
        break;
    case nkTeamGroup:
        // Groups are matched by key among the club's direct children only, stopping at the first
        // match.
        for (int row = 0; row < m_model->rowCount(clubNode) && !node.isValid(); ++row)
            if (m_model->NodeData(m_model->index(row, 0, clubNode))->key == mark.key)
                node = m_model->index(row, 0, clubNode);
        break;
    case nkTeam:
    case nkPlayer:
        // FindNode searches only teams whose players were already read, so a player under an
        // unread team is not refocused.
        node = FindNode(mark.kind, mark.id);
        break;
    default:
        break;
    }
    if (!node.isValid())
        return;
    // The grid and the pane still show what the node stood for: nothing to announce.
    const QScopedValueRollback restoring(m_restoringMark, true);
    // setCurrentIndex emits currentChanged, which reaches VSTChange. With m_restoringMark set it
    // broadcasts nothing and only refreshes the menus, and the flag is reset when this method
    // returns.
    VST->setCurrentIndex(node);
}

void TClubTreeSubForm::Mark(const QModelIndex& node) {
    // Setting the index that is already current emits no currentChanged. VSTChange is called
    // directly so the mark is still broadcast.
    if (node == VST->currentIndex())
        VSTChange(node);
    else
        VST->setCurrentIndex(node);
}

void TClubTreeSubForm::PlayerModified(const TPlayerInfo& player) {
    const QModelIndex team = FindTeamNode(player.default_teamid);
    // A team whose players were read (or that had none) shows him among them; another
    // one reads him with the rest when it is opened.
    const bool teamRead = team.isValid() && !m_model->canFetchMore(team);
    QModelIndex node = FindNode(nkPlayer, player.playerid);
    if (node.isValid()) {
        // The node's index points into m_players, so the stored record is replaced in place and
        // the node's text is taken from the new data.
        const int index = m_model->NodeData(node)->index;
        *m_players[size_t(index)] = player;
        TBuildClass::SetPlayerNode(*m_model, node, player, index);
    } else if (teamRead) {
        m_players.push_back(std::make_unique<TPlayerInfo>(player));
        TBuildClass::AddPlayerNode(*m_model, team, player, int(m_players.size()) - 1);
        // AddPlayerNode appends below the team, so the new node is its last row until the move
        // below places it.
        node = m_model->index(m_model->rowCount(team) - 1, 0, team);
    } else {
        return;
    }
    if (teamRead) {
        // The node is moved, from his old team or within this one, to the row that keeps the team
        // sorted by first name.
        m_model->MoveNode(node, team, PlayerRow(team, player, node));
    } else if (team.isValid() && node == VST->currentIndex()) {
        // The focus follows him into his new team, which is read (that team only) for it.
        // His record read there takes the node; the old one stays unused in the list.
        m_model->fetchMore(team);
        VST->expand(team.parent());
        VST->expand(team);
        if (const QModelIndex moved = FindNode(nkPlayer, player.playerid, team); moved.isValid())
            VST->setCurrentIndex(moved);
        // The old node is removed only after the focus has moved to the new one, so the view does
        // not first make one of its neighbours current.
        m_model->RemoveNode(node);
    } else {
        // His team is not read, or is not in the tree, and he is not focused: his node only leaves
        // the team it was under.
        m_model->RemoveNode(node);
    }
    RefreshMenuStates();
}

int TClubTreeSubForm::PlayerRow(const QModelIndex& teamNode, const TPlayerInfo& player,
                                const QModelIndex& own) const {
    // By first name, letter case ignored, then in the store's (player id) order.
    const QCollator collator = NameOrder();
    // Rows that are not players never count as before. For example, "anna" with id 3 comes before
    // "Anna" with id 7, since the names are equal without letter case and 3 is less than 7.
    auto before = [&](int row) {
        const TPlayerInfo* other = PlayerOf(m_model->index(row, 0, teamNode));
        if (!other)
            return false;
        const int order = collator.compare(other->name_first, player.name_first);
        return order != 0 ? order < 0 : other->playerid < player.playerid;
    };
    // When the node already sits under this team, its own row is left out of the comparison so it
    // does not compete with itself.
    const int skip = own.parent() == teamNode ? own.row() : -1;
    return TSortedPlace::Find(m_model->rowCount(teamNode), skip, before);
}

const TTeamInfo* TClubTreeSubForm::TeamOf(const QModelIndex& node) const {
    const TNodeData* data = m_model->NodeData(node);
    // Group nodes are resolved through their index as well, like team nodes. Any out-of-range
    // index gives nullptr instead of reading past m_teams.
    if (!data || (data->kind != nkTeam && data->kind != nkTeamGroup) || data->index < 0 ||
        data->index >= int(m_teams.size()))
        return nullptr;
    return m_teams[size_t(data->index)].get();
}

const TPlayerInfo* TClubTreeSubForm::PlayerOf(const QModelIndex& node) const {
    const TNodeData* data = m_model->NodeData(node);
    // Same guard as TeamOf: a node of another kind, or one with a stale index, gives nullptr.
    if (!data || data->kind != nkPlayer || data->index < 0 || data->index >= int(m_players.size()))
        return nullptr;
    return m_players[size_t(data->index)].get();
}

QModelIndex TClubTreeSubForm::FocusedNode() const {
    return VST->currentIndex();
}

QModelIndex TClubTreeSubForm::FindNode(int kind, int id, const QModelIndex& parent) const {
    // Depth first, first to last, all levels that were fetched.
    for (int row = 0; row < m_model->rowCount(parent); ++row) {
        const QModelIndex node = m_model->index(row, 0, parent);
        const TNodeData* data = m_model->NodeData(node);
        if (data->kind == kind) {
            // A node of the searched kind is expected to resolve, since TeamOf and PlayerOf are
            // dereferenced here without a check.
            if (kind == nkTeam && TeamOf(node)->teamid == id)
                return node;
            if (kind == nkPlayer && PlayerOf(node)->playerid == id)
                return node;
        }
        // Kinds grow with depth: below a team there are players only.
        if (data->kind >= kind || m_model->canFetchMore(node))
            continue;
        if (const QModelIndex found = FindNode(kind, id, node); found.isValid())
            return found;
    }
    return QModelIndex();
}

QModelIndex TClubTreeSubForm::FindTeamNode(int teamId) const {
    return FindNode(nkTeam, teamId);
}

QModelIndex TClubTreeSubForm::FindPlayerNode(int playerId) const {
    if (const QModelIndex found = FindNode(nkPlayer, playerId); found.isValid())
        return found;
    // Not fetched yet: a player sits under his default team only, so fetch that one.
    if (!m_context.store.IsOpen())
        return QModelIndex();
    TPlayerInfo player;
    m_context.store.GetPlayer(playerId, player);
    // The record is checked against the requested id, so a player the store does not return ends
    // the search.
    if (player.playerid != playerId)
        return QModelIndex();
    const QModelIndex team = FindTeamNode(player.default_teamid);
    // A team that is already read, yet had no node for him, means he is not in the tree, so
    // nothing is fetched.
    if (!team.isValid() || !m_model->canFetchMore(team))
        return QModelIndex();
    m_model->fetchMore(team);
    return FindNode(nkPlayer, playerId, team);
}

void TClubTreeSubForm::VSTChange(const QModelIndex& node) {
    // While RestoreMark runs, no broadcast is sent, but the menus are still refreshed for the new
    // focus.
    const TNodeData* data = m_restoringMark ? nullptr : m_model->NodeData(node);
    if (data) {
        switch (data->kind) {
        case nkClub: {
            // The whole club: every team.
            TStringList everyTeam;
            everyTeam.Strings << QStringLiteral("-1");
            m_context.managementEvents.Broadcast(evTeamGroupSelected, &everyTeam);
            break;
        }
        case nkTeamGroup: {
            TStringList ids;
            // A group stands for the ids of its child teams, in tree order. Children that do not
            // resolve to a team are left out.
            for (int row = 0; row < m_model->rowCount(node); ++row) {
                if (const TTeamInfo* team = TeamOf(m_model->index(row, 0, node)))
                    ids.Strings << QString::number(team->teamid);
            }
            m_context.managementEvents.Broadcast(evTeamGroupSelected, &ids);
            break;
        }
        case nkTeam:
            m_context.managementEvents.Broadcast(evTeamSelected,
                                                 const_cast<TTeamInfo*>(TeamOf(node)));
            break;
        case nkPlayer: {
            auto* player = const_cast<TPlayerInfo*>(PlayerOf(node));
            // The sub-header shows the player's full name before the management view is told which
            // player was selected.
            m_context.mainEvents.Broadcast(evSubHeaderText, nullptr, player->FullName());
            m_context.managementEvents.Broadcast(evTreePlayerSelected, player);
            break;
        }
        default:
            break;
        }
    }
    RefreshMenuStates();
}

void TClubTreeSubForm::RefreshMenuStates() {
    const TNodeData* data = m_model->NodeData(FocusedNode());
    // -1 matches no node kind, so with nothing focused every item that depends on the kind is
    // disabled.
    const int kind = data ? data->kind : -1;
    const bool writable = m_context.store.CanWrite();
    const TTeamInfo* team = kind == nkTeam ? TeamOf(FocusedNode()) : nullptr;
    MakeTeamInactiveMenuItem->setEnabled(writable && team != nullptr);
    DeleteTeamAction->setEnabled(writable && team != nullptr);
    // The caption offers the opposite of the team's state: a team with currentlyactive 0 offers
    // Set As Active. With no team focused, the neutral caption is kept.
    MakeTeamInactiveMenuItem->setText(!team                        ? TeamActiveCaption
                                      : team->currentlyactive == 0 ? SetActiveCaption
                                                                   : SetInactiveCaption);
    bool modifiable = false;
    switch (kind) {
    case nkClub:
        // Modify is offered only for kinds whose editor dialog is set, and only on a writable
        // store.
        modifiable = bool(m_context.dialogs.ShowClubEditor);
        break;
    case nkTeam:
        modifiable = bool(m_context.dialogs.ShowTeamEditor);
        break;
    case nkPlayer:
        modifiable = bool(m_context.dialogs.ShowPersonInput);
        break;
    default:
        break;
    }
    ModifyMenuItem->setEnabled(writable && modifiable);
    // History needs only an open store and the dialog; writing is not required.
    HistoryMenuItem->setEnabled(m_context.store.IsOpen() && bool(m_context.dialogs.ShowHistory) &&
                                (kind == nkClub || kind == nkTeam || kind == nkPlayer));
}

void TClubTreeSubForm::HistoryMenuItemClick() {
    const QModelIndex node = FocusedNode();
    const TNodeData* data = m_model->NodeData(node);
    const TDialogs& dialogs = m_context.dialogs;
    if (!data || !dialogs.ShowHistory || !m_context.store.IsOpen())
        return;
    using TSubject = THistoryStore::TSubject;
    // A club with id 0 is not looked up.
    if (data->kind == nkClub && m_club.clubid != 0)
        dialogs.ShowHistory(int(TSubject::Club), m_club.clubid, m_club.name_official, this);
    else if (data->kind == nkTeam) {
        // The subname tells the teams of one name apart ("Mälarvik HK, J20").
        const auto* team = TeamOf(node);
        const QString name = team->teamsubname.isEmpty()
                                 ? team->teamname
                                 : team->teamname + QStringLiteral(", ") + team->teamsubname;
        dialogs.ShowHistory(int(TSubject::Team), team->teamid, name, this);
    }
    else if (data->kind == nkPlayer)
        dialogs.ShowHistory(int(TSubject::Player), PlayerOf(node)->playerid,
                            PlayerOf(node)->FullName(), this);
}

void TClubTreeSubForm::SelectFirstTeam() {
    // The first group's first team, marked, so that the tree shows what the grid lists;
    // the club node when there is no team.
    const QModelIndex clubNode = m_model->index(0, 0);
    if (!clubNode.isValid())
        return;
    // With no group, or an empty first group, the team index is invalid and TeamOf returns
    // nullptr, so the club node is marked instead.
    const QModelIndex group = m_model->index(0, 0, clubNode);
    const QModelIndex team = m_model->index(0, 0, group);
    if (TeamOf(team)) {
        VST->expand(group);
        Mark(team);
    } else {
        Mark(clubNode);
    }
}

void TClubTreeSubForm::ModifyMenuItemClick() {
    const QModelIndex node = FocusedNode();
    const TNodeData* data = m_model->NodeData(node);
    if (!data || !m_context.store.CanWrite())
        return;
    const TDialogs& dialogs = m_context.dialogs;
    if (data->kind == nkClub && dialogs.ShowClubEditor && m_club.clubid != 0) {
        // Only an accepted editor leads to a reload. The reload comes before the broadcast, so the
        // copy sent holds the edited club.
        if (dialogs.ShowClubEditor(m_club.clubid, this) != QDialog::Accepted)
            return;
        Reload();
        TClubInfo club = m_club;
        m_context.managementEvents.Broadcast(evClubModified, &club);
    } else if (data->kind == nkTeam && dialogs.ShowTeamEditor) {
        const int teamId = TeamOf(node)->teamid;
        if (dialogs.ShowTeamEditor(teamId, this) != QDialog::Accepted)
            return;
        Reload();
        // After the reload the old node is gone, so the team is found again by id before it is
        // announced.
        if (const QModelIndex found = FindTeamNode(teamId); found.isValid())
            m_context.managementEvents.Broadcast(evTeamSelected,
                                                 const_cast<TTeamInfo*>(TeamOf(found)));
    } else if (data->kind == nkPlayer && dialogs.ShowPersonInput) {
        const int playerId = PlayerOf(node)->playerid;
        if (dialogs.ShowPersonInput(playerId, -1, this) != QDialog::Accepted)
            return;
        TPlayerChange::Announce(m_context, playerId);
    }
}

void TClubTreeSubForm::MakeTeamInactiveMenuItemClick() {
    // With a closed store, only the record in memory changes; with an open one, the store must be
    // writable.
    if (m_context.store.IsOpen() && !m_context.store.CanWrite())
        return;
    const QModelIndex node = FocusedNode();
    const TNodeData* data = m_model->NodeData(node);
    if (data && data->kind == nkTeam) {
        auto* team = const_cast<TTeamInfo*>(TeamOf(node));
        // The caption shown says what the click does: Set As Active makes the team active.
        const bool active = MakeTeamInactiveMenuItem->text() == SetActiveCaption;
        if (m_context.store.IsOpen())
            m_context.store.SetTeamActive(team->teamid, active);
        team->currentlyactive = active ? 1 : 0;
        MakeTeamInactiveMenuItem->setText(active ? SetInactiveCaption : SetActiveCaption);
    }
    // The tree is rebuilt from the store, so the new state also shows in how the team's node is
    // drawn.
    Reload();
}

void TClubTreeSubForm::DeleteTeamActionExecute() {
    const QModelIndex node = FocusedNode();
    const TNodeData* data = m_model->NodeData(node);
    TDataStore& store = m_context.store;
    if (!data || data->kind != nkTeam || !store.CanWrite())
        return;
    const TTeamInfo* team = TeamOf(node);
    const int teamId = team->teamid;
    // For example, teamname "Lions" and subname "J20" give 'Lions, J20'.
    const QString label = Quoted(team->teamname + ", " + team->teamsubname);
    // The store counts the team's players, so a team whose players were never read into the tree
    // is still refused.
    if (store.CountPlayersOfTeam(teamId) >= 1) {
        TMessageDialogs::ShowMessage(
            "Cannot remove team because there are players associated with selected team (" + label +
                ").",
            this);
        return;
    }
    const auto answer =
        TMessageDialogs::Show({QMessageBox::Warning, QStringLiteral("Palvane"),
                               "Are you sure you want to delete the team " + label +
                                   "? You can bring it back from Edit > Recently Deleted.",
                               QMessageBox::Ok | QMessageBox::Cancel},
                              this);
    if (answer != QMessageBox::Ok)
        return;
    // The team is deleted before evTeamDeleted is broadcast, so listeners that reload read the
    // store without it.
    store.DeleteTeam(teamId);
    m_context.managementEvents.Broadcast(evTeamDeleted);
    // The grid leaves the deleted team's filter for the whole club, on the club node.
    if (const QModelIndex clubNode = m_model->index(0, 0); clubNode.isValid())
        Mark(clubNode);
}
