#pragma once

#include "platform/Object.h"
#include "management/NodeCache.h"
#include "model/ClubInfo.h"
#include "model/PlayerInfo.h"
#include "model/TeamInfo.h"
#include "shell/Context.h"
#include "app/Listener.h"

#include <QModelIndex>
#include <QSet>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QTreeView;
class TClubTreeModel;
class TCommonActionsDataModule;

// The club tree: the club, its team-name groups, the teams and their players. Selecting a
// node filters the player grid and fills the information pane through the Management view
// dispatcher; the popup menu works on the focused node.
class TClubTreeSubForm : public QWidget, public IListener, public TObject {
    Q_OBJECT
public:
    // actions: the common actions whose New items the popup menu shows (none without).
    explicit TClubTreeSubForm(const TContext& context, TCommonActionsDataModule* actions = nullptr,
                              QWidget* parent = nullptr);
    ~TClubTreeSubForm() override;

    QString GetName() const override;
    void Notify(TEventCode code, TObject* object, const QString& text) override;

    // Reads club, teams and players again and rebuilds, keeping the expanded nodes.
    void Reload();
    // A changed player (the record broadcast with evPlayerModified): his node takes the
    // new text and moves to its place under his default team; the rest stays as it is.
    void PlayerModified(const TPlayerInfo& player);

    QTreeView* VST = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* ModifyMenuItem = nullptr;
    QAction* MakeTeamInactiveMenuItem = nullptr;
    QAction* DeleteTeamAction = nullptr;
    QAction* HistoryMenuItem = nullptr;
    QAction* View_QuickFilterMenuItem = nullptr;
    QAction* View_FolderMenuItem = nullptr;
    QAction* View_InformationMenuItem = nullptr;
    QAction* OutlookbarAction = nullptr;
    QAction* UpdateAction = nullptr;

    TClubTreeModel* Model() const { return m_model; }
    const TClubInfo& Club() const { return m_club; }
    const TTeamList& Teams() const { return m_teams; }
    // The players of the teams whose nodes were expanded (or searched) since the last load.
    const TPlayerList& Players() const { return m_players; }
    // The record a node stands for; nullptr for other kinds.
    const TTeamInfo* TeamOf(const QModelIndex& node) const;
    const TPlayerInfo* PlayerOf(const QModelIndex& node) const;
    // The first node, searching all levels, of that team / player; invalid when none.
    QModelIndex FindTeamNode(int teamId) const;
    QModelIndex FindPlayerNode(int playerId) const;
    QModelIndex FocusedNode() const;

    // Handlers. Focusing the club node sends the grid to the whole club.
    void VSTChange(const QModelIndex& node);
    void RefreshMenuStates();
    void ModifyMenuItemClick();
    void MakeTeamInactiveMenuItemClick();
    void DeleteTeamActionExecute();
    void HistoryMenuItemClick();
    // Marks the first team (the club node when there is none) and announces it.
    void SelectFirstTeam();

private:
    // What the focused node stands for, to find it again after a rebuild.
    struct TMark {
        int kind = -1;
        int id = 0;  // team or player id
        QString key; // group
    };
    TMark FocusedMark() const;
    // Focuses the node of the mark again, announcing nothing.
    void RestoreMark(const TMark& mark);
    // Focuses the node and announces it, also when it was focused already.
    void Mark(const QModelIndex& node);

    void Load();
    void Build();
    // Adds the player nodes of a team node, reading that team's players.
    void FetchPlayers(const QModelIndex& teamNode);
    QModelIndex FindNode(int kind, int id, const QModelIndex& parent = {}) const;
    // The player's row among the team node's children (his own node left out), in the
    // order FetchPlayers gives them.
    int PlayerRow(const QModelIndex& teamNode, const TPlayerInfo& player,
                  const QModelIndex& own) const;

    TContext m_context;
    TClubInfo m_club;
    TTeamList m_teams;
    TPlayerList m_players;
    QSet<int> m_teamsWithPlayers;
    TClubTreeModel* m_model = nullptr;
    TNodeCache m_cache;
    bool m_restoringMark = false;
};
