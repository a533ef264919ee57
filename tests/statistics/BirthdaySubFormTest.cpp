#include "StatisticsFixture.h"

#include "statistics/BirthdayFigures.h"
#include "statistics/BirthdayModel.h"
#include "statistics/BirthdaySubForm.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTreeView>

#include <vector>

namespace {

struct Born {
    const char* name; // first name; the last name is "X"
    int y, m, d;
};

class BirthdayTest : public StatisticsTest {
protected:
    void SetUp() override {
        StatisticsTest::SetUp();
        Context().statisticsEvents.AddListener(&m_form);
        Record();
    }
    void TearDown() override {
        Context().statisticsEvents.Clear();
        StatisticsTest::TearDown();
    }
    void AddAll(const std::vector<Born>& players) {
        for (const Born& b : players)
            AddBorn(b.name, "X", b.y, b.m, b.d);
    }
    // Shows the overview on the day; the first show refreshes it.
    void ShowOn(const QDate& today) {
        m_form.PinToday(today);
        m_form.resize(700, 500);
        m_form.show();
    }
    QString Label(TBirthdaySubForm::TSummaryLabel which) const {
        return m_form.SummaryLabel(which)->text();
    }
    // The tree row of the player with the first name: name, birthdate, age, next birthday.
    QStringList Row(const QString& first) const {
        const auto& players = m_form.Players();
        for (size_t i = 0; i < players.size(); ++i)
            if (players[i]->name_first == first) {
                QStringList texts;
                const QModelIndex row = m_form.Model()->IndexOf(static_cast<int>(i));
                for (int column = 0; column < TBirthdayModel::ColumnCount; ++column)
                    texts << m_form.Model()->index(row.row(), column, row.parent()).data()
                                 .toString();
                return texts;
            }
        return {};
    }
    QString MonthNode(int month) const {
        return m_form.Model()->index(month - 1, 0).data().toString();
    }

    TBirthdaySubForm m_form{m_store, Context().statisticsEvents};
};

// ---------------------------------------------------------------- figures on a pinned day

struct FiguresCase {
    const char* name;
    QDate today;
    std::vector<Born> players;
    const char* average;
    const char* oldest;   // label text
    const char* youngest; // label text
    std::vector<const char*> next; // the three next-birthday labels
};

void PrintTo(const FiguresCase& c, std::ostream* out) {
    *out << c.name;
}

class BirthdayFiguresTest : public BirthdayTest,
                            public ::testing::WithParamInterface<FiguresCase> {};

TEST_P(BirthdayFiguresTest, SummaryOnThePinnedDay) {
    const FiguresCase& c = GetParam();
    AddAll(c.players);
    ShowOn(c.today);
    EXPECT_EQ(m_form.AverageDynamicLabel->text(), c.average);
    EXPECT_EQ(Label(TBirthdaySubForm::slOldest), c.oldest);
    EXPECT_EQ(Label(TBirthdaySubForm::slYoungest), c.youngest);
    ASSERT_EQ(c.next.size(), 3u);
    EXPECT_EQ(Label(TBirthdaySubForm::slNext1), c.next[0]);
    EXPECT_EQ(Label(TBirthdaySubForm::slNext2), c.next[1]);
    EXPECT_EQ(Label(TBirthdaySubForm::slNext3), c.next[2]);
}

INSTANTIATE_TEST_SUITE_P(
    Days, BirthdayFiguresTest,
    ::testing::Values(
        // New Year's Day is one day away on New Year's Eve; a birthday on the day itself
        // is a year away (366 days into the leap year 2024) and ranks last.
        FiguresCase{"YearEnd", QDate(2023, 12, 31),
                    {{"Eve", 1985, 12, 31}, {"Jan", 1990, 1, 1}, {"Dec", 2000, 12, 30}},
                    "31 years 122 days",
                    "38 years - Eve X 1985.12.31",
                    "23 years - Dec X 2000.12.30",
                    {"Jan X  (1990.01.01) - 34 years on the 1:st of January",
                     "Dec X  (2000.12.30) - 24 years on the 30:th of December",
                     "Eve X  (1985.12.31) - 39 years on the 31:th of December"}},
        // On 31 December of a leap year New Year's Day is still one day away.
        FiguresCase{"LeapYearEnd", QDate(2024, 12, 31),
                    {{"Nov", 1990, 11, 1}, {"Jan", 1990, 1, 1}},
                    "34 years",
                    "34 years - Jan X 1990.01.01",
                    "34 years - Jan X 1990.01.01",
                    {"Jan X  (1990.01.01) - 35 years on the 1:st of January",
                     "Nov X  (1990.11.01) - 35 years on the 1:st of Novermber", "n/a"}},
        // Birthdays today rank last whatever year the players were born in, and
        // tomorrow's come first.
        FiguresCase{"TodayFromLeapAndCommonYears", QDate(2023, 6, 15),
                    {{"TodayLeap", 1992, 6, 15}, {"TodayCommon", 1991, 6, 15},
                     {"Tomorrow", 1990, 6, 16}, {"InAWeek", 1995, 6, 22}},
                    "30 years 182 days",
                    "32 years - TodayCommon X 1991.06.15",
                    "27 years - InAWeek X 1995.06.22",
                    {"Tomorrow X  (1990.06.16) - 33 years on the 16:th of June",
                     "InAWeek X  (1995.06.22) - 28 years on the 22:th of June",
                     "TodayLeap X  (1992.06.15) - 32 years on the 15:th of June"}},
        // Birthday today: the years completed today, the next birthday a year away.
        FiguresCase{"TodayAndTomorrow", QDate(2023, 6, 15),
                    {{"Today", 1990, 6, 15}, {"Tomorrow", 1990, 6, 16}},
                    "32 years 182 days",
                    "33 years - Today X 1990.06.15",
                    "32 years - Tomorrow X 1990.06.16",
                    {"Tomorrow X  (1990.06.16) - 33 years on the 16:th of June",
                     "Today X  (1990.06.15) - 34 years on the 15:th of June", "n/a"}},
        // Ages 30, 25, 30: the first of equal ages wins; 28.333 years is 28 years 122 days.
        FiguresCase{"EqualAges", QDate(2024, 7, 1),
                    {{"First", 1994, 1, 10}, {"Young", 1999, 2, 10}, {"Second", 1994, 3, 10}},
                    "28 years 122 days",
                    "30 years - First X 1994.01.10",
                    "25 years - Young X 1999.02.10",
                    {"First X  (1994.01.10) - 31 years on the 10:th of January",
                     "Young X  (1999.02.10) - 26 years on the 10:th of February",
                     "Second X  (1994.03.10) - 31 years on the 10:th of March"}},
        // Born on 29 February: in a common year the birthday falls on 1 March, 1 day away
        // on 28 February.
        FiguresCase{"LeapDayOn28February", QDate(2023, 2, 28),
                    {{"Leap", 1992, 2, 29}, {"March", 1992, 3, 5}},
                    "30 years",
                    "30 years - Leap X 1992.02.29",
                    "30 years - Leap X 1992.02.29",
                    {"Leap X  (1992.02.29) - 31 years on the 1:st of March",
                     "March X  (1992.03.05) - 31 years on the 5:th of March", "n/a"}},
        // On 1 March of a common year both have their birthday today: the leap-day one is
        // next on 29 February 2024 (365 days), the other on 1 March 2024 (366 days).
        FiguresCase{"LeapYearsOn1March", QDate(2023, 3, 1),
                    {{"Leap", 1992, 2, 29}, {"March", 1992, 3, 1}},
                    "31 years",
                    "31 years - Leap X 1992.02.29",
                    "31 years - Leap X 1992.02.29",
                    {"Leap X  (1992.02.29) - 32 years on the 29:th of February",
                     "March X  (1992.03.01) - 32 years on the 1:st of March", "n/a"}},
        // Born this year: age 0 is still an age, and the only player is oldest and
        // youngest alike.
        FiguresCase{"NewbornOnly", QDate(2024, 5, 1),
                    {{"Baby", 2024, 3, 22}},
                    "0 years",
                    "0 years - Baby X 2024.03.22",
                    "0 years - Baby X 2024.03.22",
                    {"Baby X  (2024.03.22) - 1 years on the 22:th of March", "n/a", "n/a"}},
        // No players: every summary label is empty.
        FiguresCase{"NoPlayers", QDate(2024, 5, 1), {}, "", "", "", {"", "", ""}}),
    [](const ::testing::TestParamInfo<FiguresCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the list

TEST_F(BirthdayTest, ListsPlayersByMonthWithAgeAndNextBirthday) {
    AddAll({{"Mai", 1980, 5, 22}, {"Jan", 2001, 1, 3}, {"Early", 1999, 5, 2}});
    ShowOn(QDate(2024, 5, 10));
    EXPECT_EQ(MonthNode(1), "January (1)");
    EXPECT_EQ(MonthNode(4), "April (0)");
    EXPECT_EQ(MonthNode(5), "May (2)");
    EXPECT_EQ(MonthNode(11), "Novermber (0)");
    // Within a month by day of birth.
    const QModelIndex may = m_form.Model()->index(4, 0);
    EXPECT_EQ(m_form.Model()->index(0, 0, may).data().toString(), "Early X");
    EXPECT_EQ(m_form.Model()->index(1, 0, may).data().toString(), "Mai X");
    EXPECT_EQ(Row("Mai"), QStringList({"Mai X", "1980.05.22", "43  years",
                                       "44 years on the 22:th of May"}));
    EXPECT_EQ(Row("Jan"), QStringList({"Jan X", "2001.01.03", "23  years",
                                       "24 years on the 3:rd of January"}));
    EXPECT_EQ(m_form.Model()->headerData(3, Qt::Horizontal).toString(), "Next birthday");
    EXPECT_TRUE(m_form.TreeList->isExpanded(may));
}

// The list holds what reading month by month gives: by month, by day, equal days in the
// data store's order; players without a birth month are left out. Days beyond 31 (a
// foreign or damaged row) come after the 31st, in their own order.
TEST_F(BirthdayTest, ListOrderIsTheMonthByMonthQueryOrder) {
    AddAll({{"Dec", 1990, 12, 5}, {"TieA", 1980, 3, 9}, {"NoMonth", 1990, 0, 4},
            {"Day40", 1990, 3, 40}, {"Early", 2000, 3, 1}, {"TieB", 1970, 3, 9},
            {"Jan", 1995, 1, 31}, {"Day35", 1990, 3, 35}, {"BadMonth", 1990, 13, 1},
            {"TieC", 1999, 3, 9}, {"Day31", 1990, 3, 31}, {"Day0", 1990, 12, 0}});
    ShowOn(QDate(2024, 5, 10));
    TPlayerList expected;
    for (int month = 1; month <= 12; ++month)
        m_store.GetPlayersByBirthMonth(month, expected);
    QStringList listed, queried;
    for (const auto& player : m_form.Players())
        listed << player->name_first;
    for (const auto& player : expected)
        queried << player->name_first;
    EXPECT_EQ(listed, queried);
    EXPECT_EQ(listed, QStringList({"Jan", "Early", "TieA", "TieB", "TieC", "Day31", "Day35",
                                   "Day40", "Day0", "Dec"}));
}

// A stored date that is no calendar date neither stops the refresh nor enters a figure.
TEST_F(BirthdayTest, InvalidDatesAreListedWithoutAgeAndLeftOutOfTheFigures) {
    AddAll({{"April31", 1990, 4, 31}, {"Valid", 1990, 6, 1}, {"DayZero", 1970, 5, 0},
            {"NoYear", 0, 7, 1}, {"NoMonth", 1950, 0, 1}, {"Other", 2000, 8, 1}});
    ShowOn(QDate(2024, 5, 15));
    // Month 0 belongs to no month node; the others are listed.
    EXPECT_EQ(m_form.Players().size(), 5u);
    EXPECT_EQ(Row("April31"), QStringList({"April31 X", "1990.04.31", "", ""}));
    EXPECT_EQ(Row("DayZero"), QStringList({"DayZero X", "1970.05.00", "", ""}));
    EXPECT_EQ(Row("NoYear"), QStringList({"NoYear X", "0000.07.01", "", ""}));
    EXPECT_EQ(Row("Valid"), QStringList({"Valid X", "1990.06.01", "33  years",
                                         "34 years on the 1:st of June"}));
    EXPECT_EQ(m_form.AverageDynamicLabel->text(), "28 years");
    EXPECT_EQ(Label(TBirthdaySubForm::slOldest), "33 years - Valid X 1990.06.01");
    EXPECT_EQ(Label(TBirthdaySubForm::slYoungest), "23 years - Other X 2000.08.01");
    EXPECT_EQ(Label(TBirthdaySubForm::slNext1), "Valid X  (1990.06.01) - 34 years on the 1:st of June");
    EXPECT_EQ(Label(TBirthdaySubForm::slNext2), "Other X  (2000.08.01) - 24 years on the 1:st of August");
    EXPECT_EQ(Label(TBirthdaySubForm::slNext3), "n/a");
    EXPECT_EQ(m_form.LabelPlayerId(TBirthdaySubForm::slNext3), -1);
}

TEST_F(BirthdayTest, OnlyInvalidDatesLeaveTheFiguresEmpty) {
    AddAll({{"April31", 1990, 4, 31}});
    ShowOn(QDate(2024, 5, 15));
    EXPECT_EQ(m_form.AverageDynamicLabel->text(), "");
    EXPECT_EQ(Label(TBirthdaySubForm::slOldest), "");
    EXPECT_EQ(m_form.LabelPlayerId(TBirthdaySubForm::slOldest), -1);
    EXPECT_EQ(Label(TBirthdaySubForm::slNext1), "n/a");
}

// The calendar days to the first birthday after today, the same for players born in
// leap and in common years; 29 February falls on 1 March in a common year.
TEST_F(BirthdayTest, DaysUntilBirthdayCountsCalendarDaysToTheNextBirthday) {
    struct Case {
        QDate birth, today, next;
        int days;
    };
    for (const Case& c : {
             Case{{1992, 2, 29}, {2023, 2, 28}, {2023, 3, 1}, 1},
             Case{{1992, 2, 29}, {2023, 3, 1}, {2024, 2, 29}, 365},
             Case{{1992, 2, 29}, {2024, 2, 28}, {2024, 2, 29}, 1},
             Case{{1992, 2, 29}, {2024, 2, 29}, {2025, 3, 1}, 366},
             Case{{1992, 3, 1}, {2023, 2, 28}, {2023, 3, 1}, 1},
             Case{{1992, 3, 1}, {2023, 3, 1}, {2024, 3, 1}, 366},
             Case{{1992, 3, 1}, {2024, 2, 29}, {2024, 3, 1}, 1},
             Case{{1990, 3, 1}, {2023, 3, 1}, {2024, 3, 1}, 366},
             // Today: a year away, for the leap-year born as for the others.
             Case{{1990, 6, 15}, {2023, 6, 15}, {2024, 6, 15}, 366},
             Case{{1992, 6, 15}, {2023, 6, 15}, {2024, 6, 15}, 366},
             Case{{1990, 6, 15}, {2022, 6, 15}, {2023, 6, 15}, 365},
             // Tomorrow: one day, also for one born in a leap year.
             Case{{1990, 6, 16}, {2023, 6, 15}, {2023, 6, 16}, 1},
             Case{{1992, 6, 16}, {2023, 6, 15}, {2023, 6, 16}, 1},
             Case{{1990, 1, 1}, {2023, 12, 31}, {2024, 1, 1}, 1},
             Case{{1990, 1, 1}, {2024, 12, 31}, {2025, 1, 1}, 1},
             Case{{1990, 12, 31}, {2023, 1, 1}, {2023, 12, 31}, 364},
             Case{{1990, 12, 31}, {2024, 1, 1}, {2024, 12, 31}, 365},
         }) {
        const std::string name = c.birth.toString(Qt::ISODate).toStdString() + " on " +
                                 c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(TBirthdayFigures::NextBirthday(c.birth, c.today), c.next) << name;
        EXPECT_EQ(TBirthdayFigures::DaysUntilBirthday(c.birth, c.today), c.days) << name;
    }
}

// The list's column names the same next birthday as the summary's labels.
TEST_F(BirthdayTest, NextBirthdayColumnShowsTheDateTheLabelsUse) {
    AddAll({{"Leap", 1992, 2, 29}, {"Today", 1990, 2, 28}});
    ShowOn(QDate(2023, 2, 28));
    EXPECT_EQ(Row("Leap"),
              QStringList({"Leap X", "1992.02.29", "30  years", "31 years on the 1:st of March"}));
    EXPECT_EQ(Row("Today"), QStringList({"Today X", "1990.02.28", "33  years",
                                         "34 years on the 28:th of February"}));
    EXPECT_EQ(Label(TBirthdaySubForm::slNext1),
              "Leap X  (1992.02.29) - 31 years on the 1:st of March");
    EXPECT_EQ(Label(TBirthdaySubForm::slNext2),
              "Today X  (1990.02.28) - 34 years on the 28:th of February");
}

TEST_F(BirthdayTest, AverageTextRoundsDaysHalfToEvenAndCarriesAWholeYear) {
    struct Case {
        double average;
        const char* text;
    };
    for (const Case& c : {Case{28.0 + 1.0 / 3.0, "28 years 122 days"}, Case{30.0, "30 years"},
                          Case{20.5, "20 years 182 days"}, Case{20.25, "20 years 91 days"},
                          Case{16.9995, "17 years"}, Case{0.0, "0 years"}})
        EXPECT_EQ(TBirthdayFigures::AverageText(c.average), c.text) << c.average;
}

TEST_F(BirthdayTest, SummaryReadsNotAvailableUntilTheFirstRefresh) {
    AddAll({{"Mai", 1980, 5, 22}});
    EXPECT_EQ(m_form.AverageDynamicLabel->text(), "n/a");
    EXPECT_EQ(Label(TBirthdaySubForm::slOldest), "n/a");
    EXPECT_TRUE(m_form.Players().empty()); // nothing read before it is shown
    ShowOn(QDate(2024, 5, 10));
    EXPECT_EQ(Label(TBirthdaySubForm::slOldest), "43 years - Mai X 1980.05.22");
}

// ---------------------------------------------------------------- reloads

TEST_F(BirthdayTest, ReloadRefreshesAtOnceWhenShownAndOnTheNextShowWhenHidden) {
    ShowOn(QDate(2024, 5, 10));
    const int id = AddBorn("New", "Player", 2000, 1, 1);
    Context().statisticsEvents.Broadcast(evReload);
    ASSERT_EQ(m_form.Players().size(), 1u);
    EXPECT_EQ(m_form.LabelPlayerId(TBirthdaySubForm::slOldest), id);

    m_form.hide();
    AddBorn("Later", "Player", 1990, 2, 2);
    Context().statisticsEvents.Broadcast(evReload);
    EXPECT_EQ(m_form.Players().size(), 1u);
    EXPECT_TRUE(m_form.RefreshPending());
    m_form.show();
    EXPECT_EQ(m_form.Players().size(), 2u);
    EXPECT_FALSE(m_form.RefreshPending());
}

TEST_F(BirthdayTest, UpdateMenuItemBroadcastsReloadAndShowsF5) {
    ShowOn(QDate(2024, 5, 10));
    AddBorn("New", "Player", 2000, 1, 1);
    m_form.UpdateMenuItem->trigger();
    ASSERT_EQ(m_sv.Of(evReload).size(), 1u);
    EXPECT_EQ(m_form.Players().size(), 1u);
    EXPECT_EQ(m_form.UpdateMenuItem->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_FALSE(m_form.ExportMenuItem->isEnabled());
}

TEST_F(BirthdayTest, ClosedDatabaseShowsAnEmptyState) {
    AddAll({{"Mai", 1980, 5, 22}});
    CloseStore();
    ShowOn(QDate(2024, 5, 10));
    EXPECT_TRUE(m_form.EmptyStateLabel->isVisible());
    EXPECT_TRUE(m_form.Players().empty());
    EXPECT_EQ(MonthNode(5), "May (0)");
    EXPECT_EQ(Label(TBirthdaySubForm::slOldest), "");
    EXPECT_EQ(Label(TBirthdaySubForm::slNext1), "");
}

// ---------------------------------------------------------------- selecting players

TEST_F(BirthdayTest, ClickingARowOrANamingLabelSelectsThatPlayer) {
    const int old = AddBorn("Old", "One", 1950, 3, 3);
    const int young = AddBorn("Young", "One", 2010, 9, 9);
    TPlayerInfo stored;
    m_store.GetPlayer(young, stored);
    stored.address_street = "Lindgatan 4";
    int city = 0, country = 0;
    m_store.GetPlayerAddressIds(young, city, country);
    stored.address_city = QString::number(city);
    stored.address_country = QString::number(country);
    m_store.UpdatePlayer(young, stored);
    ShowOn(QDate(2024, 5, 10));

    QTest::mouseClick(m_form.SummaryLabel(TBirthdaySubForm::slYoungest), Qt::LeftButton);
    QTest::mouseClick(m_form.SummaryLabel(TBirthdaySubForm::slOldest), Qt::LeftButton);
    // "n/a" names nobody.
    QTest::mouseClick(m_form.SummaryLabel(TBirthdaySubForm::slNext3), Qt::LeftButton);
    const QModelIndex row = m_form.Model()->IndexOf(1);
    m_form.TreeList->setCurrentIndex(row);
    m_form.TreeList->setCurrentIndex(m_form.Model()->index(0, 0)); // a month node
    const auto selected = m_sv.Of(evPlayerSelected);
    ASSERT_EQ(selected.size(), 3u);
    EXPECT_EQ(selected[0].id, young);
    EXPECT_EQ(selected[1].id, old);
    EXPECT_EQ(selected[2].id, young);
    // The list reads names and birth dates only; the others get the whole record.
    auto* player = dynamic_cast<TPlayerInfo*>(selected[2].object);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->address_street, "Lindgatan 4");
    EXPECT_EQ(player->name_last, "One");
}

TEST_F(BirthdayTest, NamingLabelsLookLikeLinksUnderTheMouse) {
    AddAll({{"Only", 1980, 5, 22}});
    ShowOn(QDate(2024, 5, 10));
    QLabel* oldest = m_form.SummaryLabel(TBirthdaySubForm::slOldest);
    QLabel* none = m_form.SummaryLabel(TBirthdaySubForm::slNext2);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(oldest, &enter);
    QCoreApplication::sendEvent(none, &enter);
    EXPECT_TRUE(oldest->font().underline());
    EXPECT_EQ(oldest->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(none->font().underline());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(oldest, &leave);
    EXPECT_FALSE(oldest->font().underline());
}

} // namespace
