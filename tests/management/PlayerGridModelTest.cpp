/*
 * Unit tests for the player grid's standalone pieces, run without a store or widgets.
 * TPlayerGridField turns a player and a field number into display text and sort text.
 * TPlayerGridModel fills rows from a player list through a team-and-letter filter, sorts by column
 * (text by the collator, numbers by value), and moves a changed player to where a fresh fill would
 * put it. TPlayerGridLayout converts between saved column records, which use string flags, and
 * grid columns plus a sort mark. The helpers build players by value and columns whose header is
 * the field number, so results read back as first names or numbers.
 */
#include "management/PlayerGridModel.h"
#include "management/PlayerGridField.h"
#include "management/PlayerGridLayout.h"
#include "model/Filter.h"
#include "model/PlayerField.h"
#include "model/TextOrder.h"
#include "support/ScopedLocale.h"
#include "model/PlayerInfo.h"

#include <QCollator>
#include <QPersistentModelIndex>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Only id, names, team and number are set; every other field keeps its default, and number
// defaults to 0.
std::unique_ptr<TPlayerInfo> MakePlayer(int id, const QString& first, const QString& last, int team,
                                        int number = 0) {
    auto player = std::make_unique<TPlayerInfo>();
    player->playerid = id;
    player->name_first = first;
    player->name_last = last;
    player->default_teamid = team;
    player->player_number = number;
    return player;
}

// Each column's header text is its field number, with left alignment, width 80 and visible set, so
// header checks can compare against QString::number(field).
std::vector<TPlayerGridColumn> Columns(std::initializer_list<int> fields) {
    std::vector<TPlayerGridColumn> columns;
    for (int field : fields)
        columns.push_back({field, QString::number(field), Qt::AlignLeft, 80, true});
    return columns;
}

// Reads rows in model order; first names act as row labels because the tests give them mostly
// unique values.
QStringList FirstNames(const TPlayerGridModel& model) {
    QStringList names;
    for (const TPlayerInfo* player : model.Rows())
        names << player->name_first;
    return names;
}

// Team "-1" selects every team (first case of test 521); Text is left at its default, which the
// fill tests show keeps every row.
TFilter AllPlayers() {
    TFilter filter;
    filter.Teams = {"-1"};
    filter.Field = pfNameFirst;
    return filter;
}

} // namespace

// Each field number maps to one player member. pfNameExtra yields empty text although nameextra is
// set, and the unknown fields 0 and 99 yield empty text too.
TEST(PlayerGridFieldTest, CellTextsFollowTheFieldNumber) {
    TPlayerInfo player;
    player.name_first = "Anna";
    player.name_middle = "Maj";
    player.name_last = "Berg";
    player.name_nick = "Abbe";
    player.nameextra = "extra";
    player.address_street = "Storgatan 1";
    player.address_zipcode = "12345";
    player.address_state = "Skåne";
    player.address_city = "Lund";
    player.address_country = "Sverige";
    player.age_year = 1985;
    player.age_month = 3;
    player.age_day = 7;
    player.default_phonenumber = "046-1";
    player.default_cellularphone = "070-1";
    player.default_emailaddress = "a@b.se";
    player.gender = 1;
    player.player_position = 4;
    player.player_number = 17;

    const std::vector<std::pair<int, QString>> cases = {
        {pfNameFirst, "Anna"},
        {pfNameMiddle, "Maj"},
        {pfNameLast, "Berg"},
        {pfNameNick, "Abbe"},
        {pfAddressStreet, "Storgatan 1"},
        {pfAddressZipcode, "12345"},
        {pfAddressState, "Skåne"},
        {pfAddressCity, "Lund"},
        {pfAddressCountry, "Sverige"},
        {pfAgeYear, "1985"},
        {pfAgeMonth, "3"},
        {pfAgeDay, "7"},
        {pfPhoneNumber, "046-1"},
        {pfCellularPhone, "070-1"},
        {pfEmailAddress, "a@b.se"},
        {pfGender, "female"},
        {pfPlayerPosition, "Right Wing"},
        {pfPlayerNumber, "17"},
        {pfNameExtra, ""},
        {0, ""},
        {99, ""},
    };
    for (const auto& [field, text] : cases)
        EXPECT_EQ(TPlayerGridField::CellText(player, field), text) << "field " << field;

    // Only gender 0 and 1 and position 4 have text here; gender 2 and position 7 give empty cells.
    player.gender = 0;
    EXPECT_EQ(TPlayerGridField::CellText(player, pfGender), "male");
    player.gender = 2;
    EXPECT_EQ(TPlayerGridField::CellText(player, pfGender), "");
    player.player_position = 7;
    EXPECT_EQ(TPlayerGridField::CellText(player, pfPlayerPosition), "");
}

// The reserved markers are blank on screen, but SortText still returns the stored string, so
// sorting uses it.
TEST(PlayerGridFieldTest, ReservedPlaceNamesShowEmptyButSortByTheStoredName) {
    TPlayerInfo player;
    player.address_city = "RESERVED_CITY";
    player.address_country = "RESERVED_COUNTRY";
    EXPECT_EQ(TPlayerGridField::CellText(player, pfAddressCity), "");
    EXPECT_EQ(TPlayerGridField::CellText(player, pfAddressCountry), "");
    EXPECT_EQ(TPlayerGridField::SortText(player, pfAddressCity), "RESERVED_CITY");

    // Sorted among real cities, the reserved one sits where its stored name belongs.
    TPlayerList players;
    // All three players share id 1; the city doubles as first name so FirstNames shows the sorted
    // order.
    for (const char* city : {"Umeå", "RESERVED_CITY", "Arboga"}) {
        players.push_back(MakePlayer(1, city, "", 1));
        players.back()->address_city = city;
    }
    TPlayerGridModel model;
    model.SetColumns(Columns({pfAddressCity}));
    model.FillRows(players, AllPlayers());
    model.SortRows(0, Qt::AscendingOrder);
    EXPECT_EQ(FirstNames(model), QStringList({"Arboga", "RESERVED_CITY", "Umeå"}));
    // Row 1 holds the reserved city after the sort, and its cell displays empty.
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "");
}

TEST(PlayerGridModelTest, FilterPicksRowsByTeamAndFirstLetterOfAnyField) {
    TPlayerList players;
    players.push_back(MakePlayer(1, "Wilma", "Ek", 1));
    players.push_back(MakePlayer(2, "anna", "Wallin", 2));
    players.push_back(MakePlayer(3, "Åsa", "Berg", 3));
    players.push_back(MakePlayer(4, "Bo", "", 1));
    TPlayerGridModel model;
    model.SetColumns(Columns({pfNameFirst}));

    // One filter setup and the first names it must keep, in list order.
    struct Case {
        QStringList teams;
        QString text;
        int field;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {{"-1"}, "*", pfNameFirst, {"Wilma", "anna", "Åsa", "Bo"}},
        {{"1"}, "*", pfNameFirst, {"Wilma", "Bo"}},
        {{"2", "3"}, "*", pfNameFirst, {"anna", "Åsa"}},
        {{}, "*", pfNameFirst, {}},
        // Any letter works, W included, whatever its case.
        {{"-1"}, "W", pfNameFirst, {"Wilma"}},
        {{"-1"}, "w", pfNameLast, {"anna"}},
        {{"-1"}, "A", pfNameFirst, {"anna"}},
        {{"-1"}, "Å", pfNameFirst, {"Åsa"}},
        // An empty field only passes "*".
        {{"1"}, "B", pfNameLast, {}},
        // The letter restriction stays with the team restriction.
        {{"2", "3"}, "W", pfNameFirst, {}},
    };
    // The same model is refilled for each case, so a fill must fully replace the previous rows.
    for (const Case& c : cases) {
        TFilter filter;
        filter.Teams = c.teams;
        filter.Text = c.text;
        filter.Field = c.field;
        model.FillRows(players, filter);
        EXPECT_EQ(FirstNames(model), c.expected)
            << c.teams.join(",").toStdString() << " " << c.text.toStdString() << " " << c.field;
    }
}

// First names sort by the collator, while player numbers 10, 9, 100 and -1 sort by value. Text
// order would put "100" before "9".
TEST(PlayerGridModelTest, SortsTextByTheLocaleAndNumbersNumerically) {
    TPlayerList players;
    players.push_back(MakePlayer(1, "bertil", "", 1, 10));
    players.push_back(MakePlayer(2, "Adam", "", 1, 9));
    players.push_back(MakePlayer(3, "Cesar", "", 1, 100));
    players.push_back(MakePlayer(4, "adam", "", 1, -1));
    TPlayerGridModel model;
    model.SetColumns(Columns({pfNameFirst, pfPlayerNumber}));
    model.FillRows(players, AllPlayers());

    // Expected text order straight from the collator the grid is meant to follow.
    const QCollator collator = TTextOrder::Collator();
    QStringList expected = {"bertil", "Adam", "Cesar", "adam"};
    // The expected order comes from the same collator with a stable sort, so the test holds under
    // whatever locale is active; the two EXPECT_LT lines check only orders every locale agrees on.
    std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    model.SortRows(0, Qt::AscendingOrder);
    EXPECT_EQ(FirstNames(model), expected);
    // Plain names of one letter case keep their alphabetical order whatever the locale.
    EXPECT_LT(FirstNames(model).indexOf("Adam"), FirstNames(model).indexOf("Cesar"));
    EXPECT_LT(FirstNames(model).indexOf("adam"), FirstNames(model).indexOf("bertil"));

    // Descending order must be the exact reverse of ascending here, because the four names never
    // compare equal.
    model.SortRows(0, Qt::DescendingOrder);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(FirstNames(model), expected);

    model.SortRows(1, Qt::AscendingOrder);
    // Numeric order: -1 (adam), 9 (Adam), 10 (bertil), 100 (Cesar).
    EXPECT_EQ(FirstNames(model), QStringList({"adam", "Adam", "bertil", "Cesar"}));
    model.SortRows(1, Qt::DescendingOrder);
    EXPECT_EQ(FirstNames(model), QStringList({"Cesar", "bertil", "Adam", "adam"}));
    EXPECT_EQ(model.SortColumn(), 1);

    // Only the sort column is highlighted.
    EXPECT_EQ(model.data(model.index(0, 1), Qt::BackgroundRole).value<QColor>(),
              QColor(247, 249, 247));
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
}

// Positions run 5, 4, 3, 2, 1 in fill order, so a descending sort on position keeps the fill
// order. Every last name is "Same", so sorting on it keeps the order unchanged too: equal keys are
// not shuffled and no row is lost.
TEST(PlayerGridModelTest, PositionColumnAndEqualKeysKeepEveryRow) {
    TPlayerList players;
    for (int i = 0; i < 5; ++i) {
        players.push_back(MakePlayer(i, QString("P%1").arg(i), "Same", 1));
        players.back()->player_position = 5 - i;
    }
    TPlayerGridModel model;
    model.SetColumns(Columns({pfPlayerPosition, pfNameLast}));
    model.FillRows(players, AllPlayers());
    const QStringList before = FirstNames(model);
    model.SortRows(0, Qt::DescendingOrder);
    EXPECT_EQ(FirstNames(model), before);
    model.SortRows(1, Qt::DescendingOrder);
    EXPECT_EQ(FirstNames(model), before);
}

// The three players share id 1, so only the record pointer tells them apart.
TEST(PlayerGridModelTest, SortingKeepsPersistentIndexesOnTheirPlayers) {
    TPlayerList players;
    for (const char* name : {"Cilla", "Axel", "Bea"})
        players.push_back(MakePlayer(1, name, "", 1));
    TPlayerGridModel model;
    model.SetColumns(Columns({pfNameFirst}));
    model.FillRows(players, AllPlayers());
    // The persistent index must follow Cilla from row 0 to row 2, so the model reorders through
    // Qt's persistent-index updates.
    const QPersistentModelIndex cilla(model.index(0, 0));
    model.SortRows(0, Qt::AscendingOrder);
    ASSERT_TRUE(cilla.isValid());
    EXPECT_EQ(cilla.row(), 2);
    EXPECT_EQ(model.Player(cilla.row())->name_first, "Cilla");
}

TEST(PlayerGridModelTest, FillRowsKeepsTheSortOrderAndAlignments) {
    TPlayerList players;
    for (const char* name : {"Cilla", "Axel", "Bea"})
        players.push_back(MakePlayer(1, name, "", 1));
    TPlayerGridModel model;
    auto columns = Columns({pfNameFirst});
    columns[0].alignment = Qt::AlignRight;
    model.SetColumns(columns);
    // The sort is chosen before any rows exist, and the later fill already honours it.
    model.SortRows(0, Qt::DescendingOrder);
    model.FillRows(players, AllPlayers());
    EXPECT_EQ(FirstNames(model), QStringList({"Cilla", "Bea", "Axel"}));
    // The column's horizontal alignment is combined with vertical centring for TextAlignmentRole.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QString::number(pfNameFirst));
}

TEST(PlayerGridLayoutTest, ColumnsFollowPositionsAndTheLastSortMarkWins) {
    TColumnList layout;
    // Builds a layout record whose visible, alignment and sort flags are strings, with width ten
    // times the id.
    auto add = [&](int id, int position, const char* visible, const char* alignment,
                   const char* sorted) {
        auto entry = std::make_unique<TColumnData>();
        entry->id = id;
        entry->position = position;
        entry->visible = visible;
        entry->text = QString("c%1").arg(id);
        entry->width = 10 * id;
        entry->alignment = alignment;
        entry->sorted = sorted;
        layout.push_back(std::move(entry));
    };
    add(13, 2, "1", "right", "-1");
    add(11, 0, "1", "center", "0");
    add(53, 100, "0", "bogus", "1");
    add(12, 1, "1", "left", "0");

    // Columns come back ordered by position: 11, 12, 13, 53. "center" and "right" map to Qt flags,
    // the unknown "bogus" falls back to left, and id 53 keeps its width of 530 and its hidden
    // flag.
    const auto columns = TPlayerGridLayout::GridColumns(layout);
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0].field, 11);
    EXPECT_EQ(columns[0].alignment, Qt::AlignHCenter);
    EXPECT_EQ(columns[1].field, 12);
    EXPECT_EQ(columns[2].field, 13);
    EXPECT_EQ(columns[2].alignment, Qt::AlignRight);
    EXPECT_EQ(columns[3].field, 53);
    EXPECT_EQ(columns[3].alignment, Qt::AlignLeft);
    EXPECT_FALSE(columns[3].visible);
    EXPECT_EQ(columns[3].width, 530);

    // Marks in position order: 13 ("-1", descending), then the hidden 53 ("1") wins.
    auto mark = TPlayerGridLayout::SortMark(layout);
    EXPECT_EQ(mark.column, 3);
    EXPECT_EQ(mark.order, Qt::AscendingOrder);
    // layout[2] is id 53; clearing its mark leaves 13's "-1", which is column 2 in position order
    // and reads as descending.
    layout[2]->sorted = "0";
    mark = TPlayerGridLayout::SortMark(layout);
    EXPECT_EQ(mark.column, 2);
    EXPECT_EQ(mark.order, Qt::DescendingOrder);
    // layout[0] is id 13; with no nonzero mark left, the column is -1.
    layout[0]->sorted = "0";
    EXPECT_EQ(TPlayerGridLayout::SortMark(layout).column, -1);
}

TEST(PlayerGridLayoutTest, SavedLayoutMarksTheSortColumnTheOtherWayRound) {
    // Each section holds a grid column, then position, width and a flag. Saved records take
    // position and width from the section entries, not from the column, so id 11 saves width 120
    // instead of 50.
    std::vector<TPlayerGridLayout::TSection> sections = {
        {{11, "First", Qt::AlignLeft, 50, true}, 1, 120, false},
        {{53, "Nr", Qt::AlignRight, 40, false}, 2, 40, true},
        {{13, "Last", Qt::AlignHCenter, 60, true}, 0, 90, false},
    };
    // Sort column 2 is the third section, id 13. Ascending saves it as "-1", the value SortMark
    // reads as descending, while unsorted sections save "0".
    auto saved = TPlayerGridLayout::SavedLayout(sections, 2, Qt::AscendingOrder);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0]->id, 11);
    EXPECT_EQ(saved[0]->position, 1);
    EXPECT_EQ(saved[0]->width, 120);
    EXPECT_EQ(saved[0]->visible, "1");
    EXPECT_EQ(saved[0]->alignment, "left");
    EXPECT_EQ(saved[0]->sorted, "0");
    EXPECT_EQ(saved[1]->visible, "0");
    EXPECT_EQ(saved[1]->alignment, "right");
    EXPECT_EQ(saved[2]->text, "Last");
    EXPECT_EQ(saved[2]->alignment, "center");
    EXPECT_EQ(saved[2]->sorted, "-1");

    saved = TPlayerGridLayout::SavedLayout(sections, 2, Qt::DescendingOrder);
    EXPECT_EQ(saved[2]->sorted, "1");
    // Read back, the mark gives the opposite direction.
    EXPECT_EQ(TPlayerGridLayout::SortMark(saved).order, Qt::AscendingOrder);
}

// A changed record lands where a fresh fill and sort would put it; the changed row keeps
// its persistent index (the views' selection) while it is shown.
TEST(PlayerGridModelTest, ChangedPlayerTakesThePlaceAFreshFillGivesHim) {
    // One change applied to one player under a given sort, compared against a fresh model.
    struct TCase {
        const char* what;
        int sortColumn; // -1: no sort
        Qt::SortOrder order;
        int changed; // index into the list below
        std::function<void(TPlayerInfo&)> change;
    };
    const auto rename = [](const char* name) {
        return [name](TPlayerInfo& player) { player.name_first = name; };
    };
    const auto number = [](int value) {
        return [value](TPlayerInfo& player) { player.player_number = value; };
    };
    const auto team = [](int value) {
        return [value](TPlayerInfo& player) { player.default_teamid = value; };
    };
    // Example: in "renamed into equal names, before by id", Cilla (id 1) becomes a second Bea
    // beside ids 2 and 4. A fresh ascending fill keeps ties in list order, giving Axel, Bea 1, Bea
    // 2, Bea 4, Dora, Erik, and PlayerChanged must match it.
    const std::vector<TCase> cases = {
        {"renamed to the front", 0, Qt::AscendingOrder, 3, rename("Aaron")},
        {"renamed to the end", 0, Qt::AscendingOrder, 0, rename("Zoe")},
        {"renamed, descending", 0, Qt::DescendingOrder, 4, rename("Aaron")},
        {"renamed into equal names, before by id", 0, Qt::AscendingOrder, 0, rename("Bea")},
        {"renamed into equal names, after by id", 0, Qt::AscendingOrder, 5, rename("Bea")},
        {"equal names, descending", 0, Qt::DescendingOrder, 5, rename("Bea")},
        {"same key, nothing moves", 0, Qt::AscendingOrder, 2, number(50)},
        {"number up", 1, Qt::AscendingOrder, 1, number(99)},
        {"number down, descending", 1, Qt::DescendingOrder, 2, number(-5)},
        {"number onto an equal one", 1, Qt::AscendingOrder, 5, number(7)},
        {"no sort column", -1, Qt::AscendingOrder, 3, rename("Aaron")},
        {"out of the team filter", 0, Qt::AscendingOrder, 2, team(2)},
        {"into the team filter", 0, Qt::AscendingOrder, 6, team(1)},
        {"into the team filter, no sort", -1, Qt::AscendingOrder, 6, team(1)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TPlayerList players;
        players.push_back(MakePlayer(1, "Cilla", "", 1, 7));
        players.push_back(MakePlayer(2, "Bea", "", 1, 3));
        players.push_back(MakePlayer(3, "Axel", "", 1, 12));
        players.push_back(MakePlayer(4, "Bea", "", 1, 7));
        players.push_back(MakePlayer(5, "Dora", "", 1, 1));
        players.push_back(MakePlayer(6, "Erik", "", 1, 20));
        players.push_back(MakePlayer(7, "Fanny", "", 2, 4)); // another team
        TFilter filter = AllPlayers();
        filter.Teams = {"1"};
        TPlayerGridModel model;
        model.SetColumns(Columns({pfNameFirst, pfPlayerNumber}));
        // The sort is set before the fill, as test 630 allows, so both models start from the same
        // order.
        model.SortRows(c.sortColumn, c.order);
        model.FillRows(players, filter);
        // The model keeps pointers into players, so changing the record in place is what
        // PlayerChanged is told about.
        TPlayerInfo* changed = players[size_t(c.changed)].get();
        const auto& rows = model.Rows();
        const auto at = std::find(rows.begin(), rows.end(), changed);
        // The focus index exists only when the changed player was shown; in "into the team filter"
        // Fanny starts outside team 1 and has none.
        QPersistentModelIndex focus;
        if (at != rows.end())
            focus = model.index(int(at - rows.begin()), 0);

        c.change(*changed);
        model.PlayerChanged(changed, filter);

        // An independent model filled after the change serves as the expected result; the rows
        // must match pointer for pointer.
        TPlayerGridModel fresh;
        fresh.SetColumns(Columns({pfNameFirst, pfPlayerNumber}));
        fresh.SortRows(c.sortColumn, c.order);
        fresh.FillRows(players, filter);
        EXPECT_EQ(model.Rows(), fresh.Rows());
        if (focus.isValid()) {
            EXPECT_EQ(model.Player(focus.row()), changed);
        }
        EXPECT_EQ(model.rowCount(), int(fresh.Rows().size()));
    }
}

TEST(PlayerGridModelTest, ChangeWaitsForPendingRows) {
    TPlayerList players;
    players.push_back(MakePlayer(1, "Cilla", "", 1));
    players.push_back(MakePlayer(2, "Axel", "", 1));
    TPlayerGridModel model;
    model.SetColumns(Columns({pfNameFirst}));
    model.SortRows(0, Qt::AscendingOrder);
    // The provider returns the live list by reference; the fill is deferred, so rows are still
    // pending when the player changes.
    model.FillRowsLater([&players](const TFilter&) -> const TPlayerList& { return players; },
                        AllPlayers());
    players[0]->name_first = "Aaron";
    model.PlayerChanged(players[0].get(), AllPlayers());
    // PlayerChanged must leave the deferred fill pending, and the rows read afterwards already put
    // the renamed player first.
    ASSERT_TRUE(model.RowsPending());
    EXPECT_EQ(FirstNames(model), QStringList({"Aaron", "Axel"}));
}

// With only the C locale, Å and Ö sort with A and O, not after Z; a changed row goes
// where a fresh sort would put it.
TEST(PlayerGridModelTest, TheCLocaleSortsNordicLettersAmongTheOthers) {
    // Under the C locale the collator still places Å with A and Ö with O, as the expected list
    // shows.
    const ScopedLocale c(QLocale::c());
    TPlayerList players;
    int id = 0;
    for (const char* name : {"Zoe", "Östen", "Åsa", "Olle", "Anna"})
        players.push_back(MakePlayer(++id, QString::fromUtf8(name), "", 1));
    TPlayerGridModel model;
    model.SetColumns(Columns({pfNameFirst}));
    model.SortRows(0, Qt::AscendingOrder);
    model.FillRows(players, AllPlayers());
    EXPECT_EQ(FirstNames(model), QStringList({"Anna", "Åsa", "Olle", "Östen", "Zoe"}));

    // Zoe becomes Örjan, which lands between Olle and Östen rather than at the end where Zoe was.
    players[0]->name_first = "Örjan"; // Zoe
    model.PlayerChanged(players[0].get(), AllPlayers());
    EXPECT_EQ(FirstNames(model), QStringList({"Anna", "Åsa", "Olle", "Örjan", "Östen"}));
    // A re-sort in descending order reverses that list exactly, with Örjan still directly beside
    // Östen.
    model.SortRows(0, Qt::DescendingOrder);
    EXPECT_EQ(FirstNames(model), QStringList({"Östen", "Örjan", "Olle", "Åsa", "Anna"}));
}
