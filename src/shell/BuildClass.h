#pragma once

#include "model/ColumnData.h"
#include "model/PlayerInfo.h"
#include "model/TeamInfo.h"

#include <QSet>

class QComboBox;
class QModelIndex;
class QTreeView;
class TClubInfo;
class TClubTreeModel;
class TCityInformation;
class TCountryInformation;
class TDataStore;
class TFilter;
class IPlayerGridTarget;

// Builds the club tree, the player grid and the country and city lists for the forms
// that show them. Reads the country and city lists from its store.
class TBuildClass {
public:
    // store: where the lists come from (while open); nullptr for the old callers: Glo()'s.
    explicit TBuildClass(TDataStore* store = nullptr) : m_store(store) {}

    // Club, team-name groups, teams (depth 2) and their players (depth 3). An empty tree
    // when the club id is 0. players may be nullptr below depth 3. The view gets a
    // TClubTreeModel when it has none; the nodes index into the given lists.
    // At depth 3 without a player list, the teams whose ids are in teamsWithPlayers get
    // their player nodes later, from the model's fetcher (see AddPlayerNode).
    void BuildClubTree(QTreeView* tree, const TClubInfo& club, int depth,
                       const TPlayerList* players, const TTeamList& teams,
                       const QSet<int>& teamsWithPlayers = {}) const;
    // One player node under a team node; index is the player's place in its list.
    static void AddPlayerNode(TClubTreeModel& model, const QModelIndex& teamNode,
                              const TPlayerInfo& player, int index);
    // The player node shows the player's (changed) record.
    static void SetPlayerNode(TClubTreeModel& model, const QModelIndex& node,
                              const TPlayerInfo& player, int index);

    // One item per country (text country_local, the record's copy as the item's data);
    // with visibleOnly set, hidden countries are left out. Sorted, item 0 selected.
    void FillCountryCombo(QComboBox* combo, bool visibleOnly) const;
    // One item per city (text name, the record's copy as data); with filter set, only
    // the visible cities of the given country. Sorted, item 0 selected.
    void FillCityCombo(int countryId, QComboBox* combo, bool filter) const;

    // The grid's columns from the layout, then its rows.
    void BuildPlayerGrid(IPlayerGridTarget* grid, const TPlayerList& players,
                         const TFilter& filter, const TColumnList& columns) const;
    // Replaces the grid's columns by the layout's, in position order.
    void BuildGridColumns(IPlayerGridTarget* grid, const TColumnList& columns) const;

    // Orders a combo box's items by their texts in the lists' collation (model/TextOrder),
    // keeping the current item.
    static void SortCombo(QComboBox* combo);

    // The model a built tree shows, or nullptr when the view was never built.
    static TClubTreeModel* TreeModel(const QTreeView* tree);
    // The record attached to a combo item by FillCountryCombo / FillCityCombo.
    static TCountryInformation CountryOf(const QComboBox* combo, int index);
    static TCityInformation CityOf(const QComboBox* combo, int index);

private:
    // The open store, or nullptr.
    TDataStore* OpenStore() const;

    TDataStore* m_store;
};
