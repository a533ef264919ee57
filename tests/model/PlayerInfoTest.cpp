/*
 * Tests the value helpers of TPlayerInfo. These are the full name, the dotted date text shared
 * with teams and clubs, the birthday text, age, and BirthDate with its conversion error. They also
 * cover partial date updates, position texts, the small and big picture file lookups, and
 * FieldValue by field number. The picture tests create real files in fresh folders from
 * TestEnvironment through Touch, which returns the written path for use as the expected value.
 */
#include "model/PlayerInfo.h"
#include "model/ClubInfo.h"
#include "model/PlayerField.h"
#include "model/TeamInfo.h"
#include "platform/PalvaneError.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

TPlayerInfo Born(int year, int month, int day) {
    // Sets only the three birth parts and leaves every other field at its default.
    TPlayerInfo player;
    player.age_year = year;
    player.age_month = month;
    player.age_day = day;
    return player;
}

QString Touch(const QString& path) {
    return TestFiles::WriteFile(path, "jpeg");
}

} // namespace

TEST(PlayerInfoTest, FullNameJoinsFirstAndLastWithOneBlank) {
    TPlayerInfo player;
    player.SetNameGroup("Dr", "Anna", "Maria", "Berg", "Bergie", "Jr");
    // FullName is first name, one blank and last name, even when either part is empty, so a
    // default player gives " ".
    EXPECT_EQ(player.FullName(), "Anna Berg");
    player.name_last.clear();
    EXPECT_EQ(player.FullName(), "Anna ");
    EXPECT_EQ(TPlayerInfo().FullName(), " ");
}

struct DateCase {
    int year, month, day;
    const char* text;
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.text;
}

class DateTextTest : public testing::TestWithParam<DateCase> {};

// The year is padded to four digits and the month and day to two, joined by dots. So 5, 12, 1
// gives "0005.12.01", and the same rule applies to players, teams and clubs.
TEST_P(DateTextTest, PlayerTeamAndClubPadTheParts) {
    const DateCase& c = GetParam();
    const TPlayerInfo player = Born(c.year, c.month, c.day);
    TTeamInfo team;
    team.founded_year = c.year;
    team.founded_month = c.month;
    team.founded_day = c.day;
    TClubInfo club;
    club.founded_year = c.year;
    club.founded_month = c.month;
    club.founded_day = c.day;
    EXPECT_EQ(player.DateText(), c.text);
    EXPECT_EQ(team.DateText(), c.text);
    EXPECT_EQ(club.DateText(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Dates, DateTextTest,
                         testing::Values(DateCase{1985, 3, 7, "1985.03.07"},
                                         DateCase{0, 0, 0, "0000.00.00"},
                                         DateCase{5, 12, 1, "0005.12.01"},
                                         DateCase{2024, 10, 31, "2024.10.31"}));

TEST(PlayerInfoTest, BirthdayTextUsesOrdinalsAndTheMonthTable) {
    const struct {
        int month, day;
        const char* text;
    } cases[] = {
        {3, 7, "7:th of March"},    {11, 22, "22:th of Novermber"}, {1, 1, "1:st of January"},
        {2, 2, "2:nd of February"}, {4, 3, "3:rd of April"},        {5, 21, "21:th of May"},
        {6, 23, "23:th of June"},   {12, 31, "31:th of December"},  {11, 11, "11:th of Novermber"},
        {0, 4, "4:th of "},
    };
    // Only days 1, 2 and 3 take st, nd and rd, while 11, 21, 22 and 23 take th. Month 0 leaves the
    // month name empty.
    for (const auto& c : cases)
        EXPECT_EQ(Born(1990, c.month, c.day).BirthdayText(), c.text) << c.text;
}

TEST(PlayerInfoTest, AgeCountsTheBirthdayAsCompleted) {
    const struct {
        int birthYear, birthMonth, birthDay;
        QDate today;
        int age;
    } cases[] = {
        {1985, 3, 7, QDate(2026, 3, 6), 40},   {1985, 3, 7, QDate(2026, 3, 7), 41},
        {1985, 3, 7, QDate(2026, 3, 8), 41},   {1985, 3, 7, QDate(2026, 2, 28), 40},
        {1985, 3, 7, QDate(2026, 4, 1), 41},   {1985, 3, 7, QDate(2026, 1, 7), 40},
        {1985, 3, 7, QDate(2026, 12, 31), 41}, {2000, 2, 29, QDate(2025, 2, 28), 24},
        {2000, 2, 29, QDate(2025, 3, 1), 25},  {2000, 2, 29, QDate(2024, 2, 29), 24},
        {2026, 3, 7, QDate(2026, 3, 7), 0},
    };
    // The age rises on the birthday itself. For a 29 February birth it rises on 1 March in 2025
    // but not on 28 February, and 2024-02-29 still gives 24.
    for (const auto& c : cases) {
        const TPlayerInfo player = Born(c.birthYear, c.birthMonth, c.birthDay);
        EXPECT_EQ(player.Age(c.today), c.age) << c.today.toString(Qt::ISODate).toStdString();
    }
}

TEST(PlayerInfoTest, AgeOnTheBirthdayIsOneMoreThanTheDayBefore) {
    const TPlayerInfo player = Born(1990, 6, 15);
    EXPECT_EQ(player.Age(QDate(2020, 6, 15)), player.Age(QDate(2020, 6, 14)) + 1);
    EXPECT_EQ(player.Age(QDate(2020, 6, 15)), player.Age(QDate(2020, 6, 16)));
}

TEST(PlayerInfoTest, BirthDateOfValidParts) {
    EXPECT_EQ(Born(1985, 3, 7).BirthDate(), QDate(1985, 3, 7));
    EXPECT_EQ(Born(2000, 2, 29).BirthDate(), QDate(2000, 2, 29));
    EXPECT_EQ(Born(5, 12, 1).BirthDate(), QDate(5, 12, 1));
}

TEST(PlayerInfoTest, BirthDateOfInvalidPartsIsAConvertError) {
    const struct {
        int year, month, day;
        const char* shown;
    } cases[] = {
        {1985, 0, 7, "7/0/1985"},   {1985, 3, 0, "0/3/1985"},   {1985, 4, 31, "31/4/1985"},
        {1985, 2, 29, "29/2/1985"}, {1985, 13, 1, "1/13/1985"}, {0, 0, 0, "0/0/0"},
    };
    // Each impossible date must throw an EPalvaneError of class EConvertError whose message shows
    // the parts as day/month/year.
    for (const auto& c : cases) {
        try {
            Born(c.year, c.month, c.day).BirthDate();
            ADD_FAILURE() << "no error for " << c.shown;
        } catch (const EPalvaneError& error) {
            EXPECT_EQ(error.ClassName(), "EConvertError");
            EXPECT_TRUE(error.Message().contains(c.shown)) << error.Message().toStdString();
        }
    }
}

TEST(PlayerInfoTest, BirthDateLeavesTheDateFormatsAlone) {
    // BirthDate, whether it succeeds or throws, leaves the default locale's name and short date
    // format as they were.
    const QLocale before;
    const QString shortFormat = before.dateFormat(QLocale::ShortFormat);
    Born(1985, 3, 7).BirthDate();
    EXPECT_THROW(Born(1985, 4, 31).BirthDate(), EPalvaneError);
    const QLocale after;
    EXPECT_EQ(after.name(), before.name());
    EXPECT_EQ(after.dateFormat(QLocale::ShortFormat), shortFormat);
}

TEST(PlayerInfoTest, SetDateGroupKeepsPartsThatAreNotGiven) {
    // Zero or negative parts keep the old value, so 1990, 0, 12 turns 1985.03.07 into 1990.03.12.
    TPlayerInfo player = Born(1985, 3, 7);
    player.SetDateGroup(0, 0, 0);
    EXPECT_EQ(player.DateText(), "1985.03.07");
    player.SetDateGroup(1990, 0, 12);
    EXPECT_EQ(player.DateText(), "1990.03.12");
    player.SetDateGroup(-1, 5, -3);
    EXPECT_EQ(player.DateText(), "1990.05.12");
}

TEST(PlayerInfoTest, PositionTexts) {
    const char* texts[] = {"Goaltender", "Right Defender", "Left Defender",
                           "Center",     "Right Wing",     "Left Wing"};
    // Codes 0 to PositionCount minus 1 map to the six texts. Any other code gives an empty string
    // through the static overload.
    for (int code = 0; code < TPlayerInfo::PositionCount; ++code) {
        TPlayerInfo player;
        player.player_position = code;
        EXPECT_EQ(player.PositionText(), texts[code]);
    }
    for (int code : {-1, 6, 100})
        EXPECT_EQ(TPlayerInfo::PositionText(code), "") << code;
}

TEST(PlayerInfoTest, HasPictureNeedsAnExistingFile) {
    const QString folder = TestEnvironment::NewFolder("pictures");
    TPlayerInfo player;
    // HasPicture is false for an empty path, for a path with no file, and for a path that names a
    // folder.
    EXPECT_FALSE(player.HasPicture());
    player.default_picture = folder + "/KIVThumbnail_P000000001_small.jpg";
    EXPECT_FALSE(player.HasPicture());
    Touch(player.default_picture);
    EXPECT_TRUE(player.HasPicture());
    player.default_picture = folder;
    EXPECT_FALSE(player.HasPicture());
}

TEST(PlayerInfoTest, BigPictureFileReplacesEverySmallInTheName) {
    const QString folder = TestEnvironment::NewFolder("pictures") + "/";
    TPlayerInfo player;
    // Every "small", in any letter case, becomes lowercase "big", so SMALL_..._Small looks for
    // big_..._big. The result is empty while that file is missing or when default_picture is
    // empty.
    player.default_picture = folder + "SMALL_KIVThumbnail_P000000005_Small.jpg";
    EXPECT_EQ(player.BigPictureFile(), "") << "big file missing";
    const QString big = Touch(folder + "big_KIVThumbnail_P000000005_big.jpg");
    EXPECT_EQ(player.BigPictureFile(), big);
    player.default_picture.clear();
    EXPECT_EQ(player.BigPictureFile(), "");
}

TEST(PlayerInfoTest, BigPictureFileKeepsAFolderNamedSmall) {
    const QString folder = TestEnvironment::NewFolder("smallville") + "/";
    TPlayerInfo player;
    // The folder name "smallville" is kept because the file-name rule already finds the big file
    // in the same folder.
    player.default_picture = Touch(folder + "KIVThumbnail_P000000005_small.jpg");
    const QString big = Touch(folder + "KIVThumbnail_P000000005_big.jpg");
    EXPECT_EQ(player.BigPictureFile(), big);
}

// Where the big preview is looked for, in order: the file name with "big" for "small",
// then the whole path with every "small" replaced.
TEST(PlayerInfoTest, BigPictureFileTriesTheFileNameThenTheWholePath) {
    struct Case {
        const char* name;
        QStringList existing; // relative to the case's folder
        QString expected;     // relative; empty for none
    };
    const Case cases[] = {
        {"file name rule wins", {"small/p_big.jpg", "big/p_big.jpg"}, "small/p_big.jpg"},
        {"whole path when the name rule misses", {"big/p_big.jpg"}, "big/p_big.jpg"},
        {"neither exists", {"small/other_big.jpg"}, ""},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps files made by one case from satisfying another.
        const QString folder = TestEnvironment::NewFolder("previews") + "/";
        QDir().mkpath(folder + "small");
        QDir().mkpath(folder + "big");
        for (const QString& file : c.existing)
            Touch(folder + file);
        TPlayerInfo player;
        player.default_picture = folder + "small/p_small.jpg";
        EXPECT_EQ(player.BigPictureFile(), c.expected.isEmpty() ? "" : folder + c.expected)
            << c.name;
    }
}

TEST(PlayerInfoTest, FieldValueByFieldNumber) {
    TPlayerInfo p;
    p.SetNameGroup("title", "first", "middle", "last", "nick", "extra");
    p.SetAddressGroup("street", "zip", "state", "city", "country");
    p.SetDateGroup(1985, 3, 7);
    p.default_phonenumber = "phone";
    p.default_cellularphone = "cell";
    p.default_emailaddress = "mail";
    p.gender = 1;
    p.player_position = 4;
    p.player_number = 99;

    const struct {
        int field;
        QVariant value;
    } cases[] = {
        {pfNameFirst, "first"},
        {pfNameMiddle, "middle"},
        {pfNameLast, "last"},
        {pfNameNick, "nick"},
        {pfNameExtra, "extra"},
        {pfAddressStreet, "street"},
        {pfAddressZipcode, "zip"},
        {pfAddressState, "state"},
        {pfAddressCity, "city"},
        {pfAddressCountry, "country"},
        {pfAgeYear, 1985},
        {pfAgeMonth, 3},
        {pfAgeDay, 7},
        {pfPhoneNumber, "phone"},
        {pfCellularPhone, "cell"},
        {pfEmailAddress, "mail"},
        {pfGender, 1},
        {pfPlayerPosition, 4},
        {pfPlayerNumber, 99},
    };
    for (const auto& c : cases) {
        const QVariant value = p.FieldValue(c.field);
        // The type is compared too, so text fields must give strings and the date and number
        // fields must give ints. A year stored as "1985" would therefore fail.
        EXPECT_EQ(value.typeId(), c.value.typeId()) << c.field;
        EXPECT_EQ(value, c.value) << c.field;
    }
    // Numbers that name no field give an invalid QVariant.
    for (int unknown : {-1, 0, 10, 16, 34, 44, 54})
        EXPECT_FALSE(p.FieldValue(unknown).isValid()) << unknown;
}
