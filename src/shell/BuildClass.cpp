/*
 * Fills the widgets that show the data. BuildClubTree puts the club, its team-name groups, its
 * teams and their players into a TClubTreeModel, as deep as depth allows; each node carries its
 * row's index in the given lists. The country and city combos are filled from the open store, with
 * a copy of each record as the item's data, then sorted by collation; CountryOf and CityOf read
 * those records back. The grid methods hand the column layout and the rows to an
 * IPlayerGridTarget.
 */
#include "shell/BuildClass.h"

#include "app/Glo.h"
#include "shell/ClubTreeModel.h"
#include "shell/PlayerGridTarget.h"
#include "model/CityInformation.h"
#include "model/ClubInfo.h"
#include "model/CountryInformation.h"
#include "model/TextOrder.h"
#include "store/DataBaseDataModule.h"

#include <QComboBox>
#include <QHash>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <numeric>

namespace {

// The suffix changes only the shown text; each node's key stays the bare name.
const QString InactiveSuffix = QStringLiteral(" (inactive)");

bool IsInactive(const TPlayerInfo& player) {
    // Only the value 1 counts as active; 0 or any other value means inactive.
    return player.currentlyactive != 1;
}

QString PlayerNodeText(const TPlayerInfo& player) {
    return player.FullName() + (IsInactive(player) ? InactiveSuffix : QString());
}

} // namespace

void TBuildClass::AddPlayerNode(TClubTreeModel& model, const QModelIndex& teamNode,
                                const TPlayerInfo& player, int index) {
    // The key is the full name without the suffix, and index is the player's position in the list
    // that was passed in.
    model.AddNode(teamNode, {player.FullName(), index, nkPlayer}, PlayerNodeText(player),
                  IsInactive(player));
}

void TBuildClass::SetPlayerNode(TClubTreeModel& model, const QModelIndex& node,
                                const TPlayerInfo& player, int index) {
    model.SetNode(node, {player.FullName(), index, nkPlayer}, PlayerNodeText(player),
                  IsInactive(player));
}

void TBuildClass::BuildClubTree(QTreeView* tree, const TClubInfo& club, int depth,
                                const TPlayerList* players, const TTeamList& teams,
                                const QSet<int>& teamsWithPlayers) const {
    if (!tree)
        return;
    TClubTreeModel* model = TreeModel(tree);
    // A model from an earlier build is reused. A new one is parented to the tree, so it is freed
    // along with it.
    if (!model) {
        model = new TClubTreeModel(tree);
        tree->setModel(model);
    }
    // The reset and clear happen even for club id 0, so building with an empty club empties the
    // tree.
    model->BeginBuild();
    if (club.clubid == 0) {
        model->EndBuild();
        return;
    }
    const QModelIndex clubNode =
        model->AddNode({}, {club.name_official, -1, nkClub}, club.name_official, false);

    // A player sits under the team recorded as his default team; list order is kept.
    QHash<int, QList<int>> playersOfTeam;
    // Players are grouped only when they will be shown. List order is kept: players 0 and 3 with
    // default team 7 give playersOfTeam[7] = {0, 3}.
    if (depth > 2 && players) {
        for (int i = 0; i < int(players->size()); ++i)
            playersOfTeam[(*players)[size_t(i)]->default_teamid].append(i);
    }

    QHash<QString, QModelIndex> groups; // by exact team name
    // At depth 0 or below, the loop never runs and the tree holds only the club.
    for (int t = 0; depth > 0 && t < int(teams.size()); ++t) {
        const TTeamInfo& team = *teams[size_t(t)];
        // Teams with the same name share one group node; teams named "U19" with sub-names "A" and
        // "B" become one "U19" group with two team nodes. The group's index is that of the first
        // such team.
        QModelIndex group = groups.value(team.teamname);
        if (!group.isValid()) {
            group = model->AddNode(clubNode, {team.teamname, t, nkTeamGroup}, team.teamname, false);
            groups.insert(team.teamname, group);
        }
        // Depth 1 stops at the groups.
        if (depth <= 1)
            continue;
        const bool teamInactive = team.currentlyactive != 1;
        // These team nodes report children without having any yet, and the model's fetcher fills
        // them on first access.
        const bool playersLater = depth > 2 && !players && teamsWithPlayers.contains(team.teamid);
        const QModelIndex teamNode =
            model->AddNode(group, {team.teamsubname, t, nkTeam},
                           team.teamsubname + (teamInactive ? InactiveSuffix : QString()),
                           teamInactive, playersLater);
        if (depth <= 2 || !players)
            continue;
        // A player whose default team is not among these teams is never added.
        for (int p : playersOfTeam.value(team.teamid))
            AddPlayerNode(*model, teamNode, *(*players)[size_t(p)], p);
    }
    model->EndBuild();
    // This expands the club node, which is row 0 under the root. When the tree is empty the index
    // is invalid and nothing expands.
    tree->expand(model->index(0, 0));
}

void TBuildClass::BuildPlayerGrid(IPlayerGridTarget* grid, const TPlayerList& players,
                                  const TFilter& filter, const TColumnList& columns) const {
    if (!grid)
        return;
    // The columns are set first because the rows are filled into them.
    grid->BuildGridColumns(columns);
    grid->FillGridRows(players, filter);
}

void TBuildClass::BuildGridColumns(IPlayerGridTarget* grid, const TColumnList& columns) const {
    if (grid)
        grid->BuildGridColumns(columns);
}

TClubTreeModel* TBuildClass::TreeModel(const QTreeView* tree) {
    return tree ? qobject_cast<TClubTreeModel*>(tree->model()) : nullptr;
}

namespace {

void FinishCombo(QComboBox* combo) {
    TBuildClass::SortCombo(combo);
    // After sorting the first item is selected, or none (-1) when the combo is empty.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

template <class T> T RecordOf(const QComboBox* combo, int index) {
    // A null combo or an out-of-range index gives a default-constructed record.
    if (!combo || index < 0 || index >= combo->count())
        return T();
    return combo->itemData(index).value<T>();
}

} // namespace

TDataStore* TBuildClass::OpenStore() const {
    // Without its own store the class uses Glo()'s. With one, it uses that store only while it is
    // open; otherwise the Fill methods do nothing.
    if (!m_store)
        return Glo().OpenStore();
    return m_store->IsOpen() ? m_store : nullptr;
}

void TBuildClass::FillCountryCombo(QComboBox* combo, bool visibleOnly) const {
    TDataStore* store = OpenStore();
    if (!combo || !store)
        return;
    TCountryList countries;
    store->GetCountries(countries);
    for (const auto& country : countries) {
        // With visibleOnly set, countries whose visible flag is false or zero are skipped.
        if (visibleOnly && !country->visible)
            continue;
        // The item keeps a copy, so nothing is left for the caller to free.
        combo->addItem(country->country_local, QVariant::fromValue(*country));
    }
    FinishCombo(combo);
}

void TBuildClass::FillCityCombo(int countryId, QComboBox* combo, bool filter) const {
    TDataStore* store = OpenStore();
    if (!combo || !store)
        return;
    TCityList cities;
    store->GetCities(cities);
    for (const auto& city : cities) {
        // Without the filter, every city of every country is listed.
        if (filter && (city->visible != 1 || city->countryid != countryId))
            continue;
        combo->addItem(city->name, QVariant::fromValue(*city));
    }
    FinishCombo(combo);
}

void TBuildClass::SortCombo(QComboBox* combo) {
    // The model sorts by a role holding each item's place in the collator's order, so the
    // current item and the attached records move along as with a plain sort.
    constexpr int OrderRole = Qt::UserRole + 64;
    // Only a QStandardItemModel, the combo's default model, is sorted; any other model is left as
    // it is.
    auto* model = qobject_cast<QStandardItemModel*>(combo ? combo->model() : nullptr);
    if (!model)
        return;
    const int count = combo->count();
    std::vector<int> order(size_t(count), 0);
    std::iota(order.begin(), order.end(), 0);
    const QCollator collator = TTextOrder::Collator();
    // stable_sort keeps items with equal texts in their original order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return collator.compare(combo->itemText(a), combo->itemText(b)) < 0;
    });
    // For example, texts "b", "a", "c" give order [1, 0, 2]; item 1 gets place 0, item 0 gets
    // place 1 and item 2 gets place 2, so sorting by the role yields a, b, c.
    for (int place = 0; place < count; ++place)
        combo->setItemData(order[size_t(place)], place, OrderRole);
    // The model keeps OrderRole as its sort role after this call.
    model->setSortRole(OrderRole);
    model->sort(0);
}

TCountryInformation TBuildClass::CountryOf(const QComboBox* combo, int index) {
    return RecordOf<TCountryInformation>(combo, index);
}

TCityInformation TBuildClass::CityOf(const QComboBox* combo, int index) {
    return RecordOf<TCityInformation>(combo, index);
}
