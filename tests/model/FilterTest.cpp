/*
 * Tests TFilter::Matches against one sample player. The team test passes when Teams holds the
 * player's default team or an entry reading as -1, and the field test passes when the chosen
 * field's text starts with the single letter in Text, in any case. "*" passes any field, including
 * empty ones and no field at all. The table's rows each give teams, field, text and the expected
 * result, and two further tests check the defaults and a set of last names.
 */
#include "model/Filter.h"
#include "model/PlayerField.h"
#include "model/PlayerInfo.h"

#include <gtest/gtest.h>

namespace {

TPlayerInfo SamplePlayer() {
    // Default team 7. Nick, extra and phone are left empty for the empty-field cases. The birth
    // date 1985-03-07 and number 42 serve the first-digit cases.
    TPlayerInfo p;
    p.default_teamid = 7;
    p.SetNameGroup("", "Anna", "", "berg", "", "");
    p.SetAddressGroup("Storgatan 1", "12345", "", QString::fromUtf8("Örebro"), "Sweden");
    p.SetDateGroup(1985, 3, 7);
    p.default_emailaddress = "anna@example.org";
    p.gender = 1;
    p.player_position = 3;
    p.player_number = 42;
    return p;
}

// One table row. PrintTo makes gtest print the row's name when a case fails.
struct FilterCase {
    const char* name;
    QStringList teams;
    int field;
    QString text;
    bool matches;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class FilterMatchesTest : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterMatchesTest, Matches) {
    const FilterCase& c = GetParam();
    TFilter filter;
    filter.Teams = c.teams;
    filter.Field = c.field;
    filter.Text = c.text;
    EXPECT_EQ(filter.Matches(SamplePlayer()), c.matches);
}

// The entry used for all teams.
const QStringList kAll{"-1"};

INSTANTIATE_TEST_SUITE_P(
    Cases, FilterMatchesTest,
    testing::Values(
        // Teams.
        FilterCase{"no teams matches nobody", {}, pfNameLast, "*", false},
        FilterCase{"all teams", kAll, pfNameLast, "*", true},
        FilterCase{"own team", {"7"}, pfNameLast, "*", true},
        FilterCase{"other team", {"8"}, pfNameLast, "*", false},
        FilterCase{"own team among others", {"3", "8", "7"}, pfNameLast, "*", true},
        FilterCase{"all teams after others", {"8", "-1"}, pfNameLast, "*", true},
        FilterCase{"entry that is no number", {"seven", ""}, pfNameLast, "*", false},
        FilterCase{"every team spelt otherwise", {"-01"}, pfNameLast, "*", true},
        FilterCase{"many teams, own among them", {"12", "7", "300", "4"}, pfNameLast, "B", true},
        // Letters of text fields, any letter case.
        FilterCase{"last name lower case", kAll, pfNameLast, "b", true},
        FilterCase{"last name upper case", kAll, pfNameLast, "B", true},
        FilterCase{"last name other letter", kAll, pfNameLast, "a", false},
        FilterCase{"first name", kAll, pfNameFirst, "a", true},
        FilterCase{"letter in own team", {"7"}, pfNameLast, "B", true},
        FilterCase{"letter in other team", {"8"}, pfNameLast, "B", false},
        FilterCase{"letter not first", kAll, pfNameLast, "e", false},
        FilterCase{"more than a letter", kAll, pfNameLast, "be", false},
        FilterCase{"non-ASCII letter", kAll, pfAddressCity, QString::fromUtf8("ö"), true},
        FilterCase{"country", kAll, pfAddressCountry, "s", true},
        FilterCase{"street", kAll, pfAddressStreet, "S", true},
        FilterCase{"zip code digit", kAll, pfAddressZipcode, "1", true},
        FilterCase{"e-mail", kAll, pfEmailAddress, "A", true},
        // Empty fields only pass "*".
        FilterCase{"empty field with letter", kAll, pfNameNick, "a", false},
        // The letter text starts as one blank: with "-1" among the teams the final rule
        // lets a blank Text through for an empty field.
        FilterCase{"empty field with blank", kAll, pfNameNick, " ", true},
        FilterCase{"empty field with blank in own team", {"7"}, pfNameNick, " ", false},
        FilterCase{"empty field with blank, every team spelt otherwise", {"-01"}, pfNameNick,
                   " ", false},
        FilterCase{"first letter blank with -1", kAll, pfNameFirst, " ", false},
        FilterCase{"no field with blank", kAll, -1, " ", true},
        FilterCase{"empty field with star", kAll, pfNameNick, "*", true},
        FilterCase{"nameextra is empty", kAll, pfNameExtra, "a", false},
        FilterCase{"empty phone", kAll, pfPhoneNumber, "0", false},
        // Number fields match their first digit.
        FilterCase{"birth year", kAll, pfAgeYear, "1", true},
        FilterCase{"birth year other digit", kAll, pfAgeYear, "9", false},
        FilterCase{"birth month", kAll, pfAgeMonth, "3", true},
        FilterCase{"birth day", kAll, pfAgeDay, "7", true},
        FilterCase{"gender", kAll, pfGender, "1", true},
        FilterCase{"position", kAll, pfPlayerPosition, "3", true},
        FilterCase{"player number", kAll, pfPlayerNumber, "4", true},
        FilterCase{"player number second digit", kAll, pfPlayerNumber, "2", false},
        // No field or an unknown one.
        FilterCase{"no field with letter", kAll, -1, "a", false},
        FilterCase{"no field with star", kAll, -1, "*", true},
        FilterCase{"unknown field", kAll, 99, "b", false}));

TEST(FilterTest, StartsWithNoTeamsEverythingAndNoField) {
    // A fresh filter has no teams, so Matches is false even though Text is "*".
    const TFilter filter;
    EXPECT_TRUE(filter.Teams.isEmpty());
    EXPECT_EQ(filter.Text, "*");
    EXPECT_EQ(filter.Field, -1);
    EXPECT_FALSE(filter.Matches(SamplePlayer()));
}

TEST(FilterTest, LetterOnLastNameSelectsExactlyThoseStartingWithIt) {
    TFilter filter;
    filter.Teams = kAll;
    filter.Field = pfNameLast;
    filter.Text = "b";
    QStringList kept;
    // Only names whose first letter is b or B pass. "Abel" and "Lindb" hold b later, "" is empty
    // and "Östberg" starts with Ö, so the kept list is berg, Bauer and b.
    for (const char* last : {"berg", "Bauer", "Abel", "", "Lindb", "b", "Östberg"}) {
        TPlayerInfo player;
        player.name_last = last;
        if (filter.Matches(player))
            kept << last;
    }
    EXPECT_EQ(kept, QStringList({"berg", "Bauer", "b"}));
}

} // namespace
