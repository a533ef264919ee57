/*
 * Checks the information pane that shows the selected club, team and player. The fixture creates
 * the pane and registers it with the management view event handler. Most tests broadcast an event
 * carrying a record, then read the pane's labels by object name. Labels may differ from the stored
 * data: reserved names are left out and invalid birth dates show nothing. The clipboard buttons,
 * however, copy the address as stored. Further tests cover the player photo and its preview file,
 * which homepage addresses are opened through the TDesktop hook, opening one section at a time,
 * the close button, and counts refreshed after deletions.
 */
#include "ManagementFixture.h"

#include "shell/InformationSubForm.h"
#include "shell/Desktop.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class InformationTest : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        m_pane = std::make_unique<TInformationSubForm>(ManagmentViewEventHandler());
        m_pane->setObjectName("MV_InformationPane");
        // The pane is a listener before Record, so every event a test broadcasts reaches it.
        ManagmentViewEventHandler().AddListener(m_pane.get());
        Record();
    }
    void TearDown() override {
        // The hook is reset because a test's hook captures a local vector that is gone after the
        // test.
        TDesktop::SetHook({});
        ManagementTest::TearDown();
    }
    // A missing label fails the test through EXPECT_NE but yields an empty string, so the test
    // goes on instead of dereferencing null.
    QString Text(const char* label) const {
        auto* found = m_pane->findChild<QLabel*>(label);
        EXPECT_NE(found, nullptr) << label;
        return found ? found->text() : QString();
    }
    // isHidden is used instead of isVisible because most tests never show the pane, so isVisible
    // would be false for every child; isHidden reflects only an explicit hide.
    bool Shown(const char* name) const { return !m_pane->findChild<QWidget*>(name)->isHidden(); }

    // A fully filled player. The country is a reserved name, so tests can see it left out of the
    // label but kept on the clipboard.
    static TPlayerInfo Player() {
        TPlayerInfo player;
        player.playerid = 7;
        player.name_first = "Erik";
        player.name_last = "Lind";
        player.player_number = 19;
        player.player_position = 3;
        player.age_year = 1984;
        player.age_month = 1;
        player.age_day = 14;
        player.address_street = "Storgatan 12";
        player.address_zipcode = "722 11";
        player.address_city = "Västerås";
        player.address_country = "RESERVED_COUNTRY";
        player.default_phonenumber = "021-11";
        player.default_cellularphone = "070-10";
        player.default_emailaddress = "erik@example.com";
        return player;
    }

    std::unique_ptr<TInformationSubForm> m_pane;
};

} // namespace

TEST_F(InformationTest, ShowsTheClubWithItsCountsAndHidesReservedNames) {
    const int team1 = AddTeam("Lions", "A");
    AddTeam("Lions", "B");
    AddTeam("Bears", "A");
    // All twelve players go into Lions A, while the club has three teams. The counts in the label
    // come from the store, not from the club record.
    for (int i = 0; i < 12; ++i)
        AddPlayer("P" + QString::number(i), "X", team1);
    TClubInfo club;
    club.clubid = 1;
    club.name_official = "Vikings";
    club.founded_year = 1946;
    club.founded_month = 3;
    club.founded_day = 12;
    club.address_street = "Arenagatan 1";
    club.address_zipcode = "722 10";
    club.address_city = "RESERVED_CITY";
    club.address_country = "Sweden";
    club.defaulthomepage = "www.vikings.se";
    ManagmentViewEventHandler().Broadcast(evClubLoaded, &club);

    EXPECT_EQ(Text("ClubNameLabel"), "Vikings");
    // The double space before "teams" is part of the expected text.
    EXPECT_EQ(Text("ClubCountLabel"), "12 players in 3  teams.");
    EXPECT_EQ(Text("ClubFoundedLabel"), "1946.03.12");
    // The city stored as RESERVED_CITY is left out, which leaves the space after the zipcode. No
    // phone gives an empty label.
    EXPECT_EQ(Text("ClubAddressLabel"), "Arenagatan 1\r\n722 10 \r\nSweden");
    EXPECT_EQ(Text("ClubContactPhoneLabel"), "");
    EXPECT_EQ(Text("ClubContactHomepageLabel"), "www.vikings.se");
    EXPECT_TRUE(Shown("ClubAddressClipboardImage"));

    // The clipboard gets the address as stored.
    m_pane->findChild<QToolButton*>("ClubAddressClipboardImage")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "Arenagatan 1\r\n722 10 RESERVED_CITY\r\nSweden");
}

TEST_F(InformationTest, ShowsThePlayerAndCopiesTheAddressAsStored) {
    const TPlayerInfo player = Player();
    // Broadcast is given a non-const pointer, hence the cast; the pane only reads the record.
    ManagmentViewEventHandler().Broadcast(evPlayerSelected, const_cast<TPlayerInfo*>(&player));

    EXPECT_EQ(Text("PlayerNumberLabel"), "#19");
    EXPECT_EQ(Text("PlayerNameLabel"), "Erik Lind");
    // The age is taken from player.Age() rather than a fixed number, so the test does not depend
    // on today's date.
    EXPECT_EQ(Text("PlayerAgeLabel"), QString::number(player.Age()) + " years");
    EXPECT_EQ(Text("PlayerBirthdateLabel"), "(1984.01.14)");
    // Position 3 is expected to show as "Center".
    EXPECT_EQ(Text("PlayerPositionLabel"), "Center");
    // The reserved country is left out, so the address ends with an empty line.
    EXPECT_EQ(Text("PlayerAddressLabel"), "Storgatan 12\r\n722 11 Västerås\r\n");
    EXPECT_EQ(Text("PlayerContactEmailLabel"), "erik@example.com");
    // No picture is set, so the no-photo label shows.
    EXPECT_TRUE(Shown("NoPhotoLabel"));
    EXPECT_TRUE(Shown("AvailableLabel"));

    m_pane->findChild<QToolButton*>("PlayerAddressClipboardImage")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "Storgatan 12\r\n722 11 Västerås\r\nRESERVED_COUNTRY");
}

TEST_F(InformationTest, ShowsTheTeamWithItsPlayerCount) {
    TTeamInfo team;
    team.teamid = AddTeam("Lions", "A");
    team.teamname = "Lions";
    team.teamsubname = "A";
    team.founded_year = 1994;
    team.founded_month = 9;
    team.founded_day = 1;
    team.contact_default_email = "a@lions.se";
    // The team's count comes from the store through teamid: two players.
    AddPlayer("A", "B", team.teamid);
    AddPlayer("C", "D", team.teamid);
    ManagmentViewEventHandler().Broadcast(evTeamSelected, &team);

    EXPECT_EQ(Text("TeamNameLabel"), "Lions, A");
    EXPECT_EQ(Text("TeamCountLabel"), "2 players in team.");
    EXPECT_EQ(Text("TeamFoundedLabel"), "1994.09.01");
    EXPECT_EQ(Text("TeamContactEmailLabel"), "a@lions.se");
}

TEST_F(InformationTest, ReloadEmptiesTheSectionsAndShowsTheStoredClub) {
    const int clubId = AddClub("Vikings");
    const TPlayerInfo player = Player();
    ManagmentViewEventHandler().Broadcast(evPlayerSelected, const_cast<TPlayerInfo*>(&player));
    TTeamInfo team;
    team.teamid = 3;
    ManagmentViewEventHandler().Broadcast(evShowTeam, &team);
    // Cleared so only events caused by the reload are counted.
    m_mv.events.clear();

    // The reload resets the player and team sections to their placeholders and reloads the club
    // from the store. The pane announces that with one evClubModified carrying the club's id.
    ManagmentViewEventHandler().Broadcast(evReload);
    EXPECT_EQ(Text("PlayerNameLabel"), "No Player Selected");
    EXPECT_EQ(Text("PlayerNumberLabel"), "");
    EXPECT_EQ(Text("PlayerAddressLabel"), "");
    // Empty contacts show "None Available", while an empty address shows nothing and hides its
    // clipboard button.
    EXPECT_EQ(Text("PlayerContactPhoneLabel"), "None Available");
    EXPECT_FALSE(Shown("PlayerAddressClipboardImage"));
    EXPECT_EQ(Text("TeamNameLabel"), "No Team Selected");
    EXPECT_EQ(Text("TeamContactHomepageLabel"), "None Available");
    EXPECT_EQ(Text("ClubNameLabel"), "Vikings");
    ASSERT_EQ(m_mv.Of(evClubModified).size(), 1u);
    EXPECT_EQ(m_mv.Of(evClubModified)[0].id, clubId);
}

TEST_F(InformationTest, IgnoresEventsWithoutTheExpectedRecord) {
    const TPlayerInfo player = Player();
    ManagmentViewEventHandler().Broadcast(evPlayerSelected, const_cast<TPlayerInfo*>(&player));
    TTeamInfo team;
    team.teamid = 1;
    // Each player event code is sent with a team record and with null. None of them replaces the
    // player shown first.
    for (TEventCode code : {evPlayerSelected, evTreePlayerSelected, evPlayerModified}) {
        ManagmentViewEventHandler().Broadcast(code, &team);
        ManagmentViewEventHandler().Broadcast(code, nullptr);
    }
    EXPECT_EQ(Text("PlayerNameLabel"), "Erik Lind");
}

TEST_F(InformationTest, PictureShownAndPreviewPrefersTheBigFile) {
    const QString folder = TestEnvironment::NewFolder("pictures");
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The picture's name ends in _small. The preview name is the same file with _big once that
    // file exists, otherwise the picture itself.
    const QString small = folder + "/p_small.jpg";
    ASSERT_TRUE(image.save(small));
    TPlayerInfo player = Player();
    player.default_picture = small;
    m_pane->ShowPlayer(&player);
    EXPECT_FALSE(Shown("NoPhotoLabel"));
    EXPECT_FALSE(m_pane->findChild<QLabel*>("PlayerPictureImage")->pixmap().isNull());
    // No big file yet: the picture itself.
    EXPECT_EQ(m_pane->PreviewFileName(), small);

    const QString big = folder + "/p_big.jpg";
    ASSERT_TRUE(image.save(big));
    // The big file is created after ShowPlayer, yet it is found, so the preview name is worked out
    // on each call.
    EXPECT_EQ(m_pane->PreviewFileName(), big);

    // A picture file that does not exist shows the no-photo label and gives an empty preview name.
    player.default_picture = folder + "/missing.jpg";
    m_pane->ShowPlayer(&player);
    EXPECT_TRUE(Shown("NoPhotoLabel"));
    EXPECT_EQ(m_pane->PreviewFileName(), "");
}

TEST_F(InformationTest, HomepageOpensOnlyWebAddresses) {
    std::vector<QUrl> opened;
    // The hook records each URL instead of opening it.
    TDesktop::SetHook([&](const QUrl& url) { opened.push_back(url); });
    TClubInfo club;
    club.clubid = 1;
    club.defaulthomepage = "www.vikings.se";
    m_pane->ShowClub(&club);
    m_pane->ClubContactHomepageLabelClick();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("http://www.vikings.se"));

    club.defaulthomepage = "file:///etc/passwd";
    m_pane->ShowClub(&club);
    m_pane->ClubContactHomepageLabelClick();
    TTeamInfo team;
    team.teamid = 1;
    team.contact_default_homepage = "/usr/bin/xterm";
    m_pane->ShowTeam(&team);
    m_pane->TeamContactHomepageLabelClick();
    // Neither the file URL nor the bare path was opened; the count stays at the first call.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(InformationTest, SectionsOpenOneAtATimeAndCloseButtonTellsBothViews) {
    // Records what the pane sends to the statistics view handler.
    TRecordingListener statistics("recorder SV");
    StatisticsViewEventHandler().AddListener(&statistics);
    // Shown here so that isVisible is meaningful below. The player section starts open.
    m_pane->show();
    EXPECT_EQ(m_pane->OpenedSection(), TInformationSubForm::scPlayer);
    // Opening the club section closes the player section, and the pane takes OpenHeight.
    QTest::mouseClick(m_pane->findChild<QPushButton*>("ClubPanel"), Qt::LeftButton);
    EXPECT_TRUE(m_pane->findChild<QLabel*>("ClubNameLabel")->isVisible());
    EXPECT_FALSE(m_pane->findChild<QLabel*>("PlayerNameLabel")->isVisible());
    EXPECT_EQ(m_pane->height(), TInformationSubForm::OpenHeight);

    // The close button sends evPaneClosed to both handlers; on the management side it carries the
    // pane itself.
    m_pane->findChild<QToolButton*>("ClosePaneSpeedButton")->click();
    ASSERT_EQ(statistics.Of(evPaneClosed).size(), 1u);
    ASSERT_EQ(m_mv.Of(evPaneClosed).size(), 1u);
    EXPECT_EQ(m_mv.Of(evPaneClosed)[0].object, static_cast<TObject*>(m_pane.get()));
}

// A birth date the calendar does not have (none given, 31 April, day 0) shows no age and
// no date, as the birthday overview does; a valid one shows both.
TEST_F(InformationTest, NoBirthDateShowsNoAgeAndNoDate) {
    // A birth date and whether the age and date should appear. 1992 is a leap year, so 29 February
    // is valid, while a zero year counts as no date even with a valid month and day.
    struct Case {
        int year, month, day;
        bool shown;
    };
    for (const Case& c : {Case{0, 0, 0, false}, Case{1990, 4, 31, false}, Case{1990, 5, 0, false},
                          Case{0, 7, 1, false}, Case{1992, 2, 29, true}}) {
        TPlayerInfo player = Player();
        player.age_year = c.year;
        player.age_month = c.month;
        player.age_day = c.day;
        // The date text is streamed into failure messages to tell the cases apart. The name label
        // shows that the player was still accepted.
        ManagmentViewEventHandler().Broadcast(evPlayerSelected, &player);
        const std::string date = player.DateText().toStdString();
        EXPECT_EQ(Text("PlayerAgeLabel"), c.shown ? QString::number(player.Age()) + " years" : "")
            << date;
        EXPECT_EQ(Text("PlayerBirthdateLabel"), c.shown ? "(" + player.DateText() + ")" : "")
            << date;
        EXPECT_EQ(Text("PlayerNameLabel"), "Erik Lind") << date;
    }
}

// Deleting a player or a team counts the club's and the shown team's players again at
// once; a deleted team is no longer shown.
TEST_F(InformationTest, CountsFollowDeletedPlayersAndTeams) {
    // The club has two teams, with both players in Lions A.
    AddClub("Vikings");
    const int lions = AddTeam("Lions", "A");
    const int bears = AddTeam("Bears", "B");
    const int anna = AddPlayer("Anna", "Berg", lions);
    AddPlayer("Bo", "Ek", lions);
    TClubInfo club;
    m_store.GetClub(club);
    ManagmentViewEventHandler().Broadcast(evClubLoaded, &club);
    TTeamInfo team;
    m_store.GetTeam(lions, team);
    ManagmentViewEventHandler().Broadcast(evTeamSelected, &team);
    EXPECT_EQ(Text("ClubCountLabel"), "2 players in 2  teams.");
    EXPECT_EQ(Text("TeamCountLabel"), "2 players in team.");

    // evPlayerDeleted carries no record; the pane recounts the club and the shown team from the
    // store.
    m_store.DeletePlayer(anna);
    ManagmentViewEventHandler().Broadcast(evPlayerDeleted);
    EXPECT_EQ(Text("ClubCountLabel"), "1 players in 2  teams.");
    EXPECT_EQ(Text("TeamCountLabel"), "1 players in team.");
    EXPECT_EQ(Text("TeamNameLabel"), "Lions, A");

    // Deleting Bears, which is not shown, lowers only the team count.
    m_store.DeleteTeam(bears);
    ManagmentViewEventHandler().Broadcast(evTeamDeleted);
    EXPECT_EQ(Text("ClubCountLabel"), "1 players in 1  teams.");
    EXPECT_EQ(Text("TeamNameLabel"), "Lions, A");

    // To delete the shown team, Lions' record is relabelled with the id of the already deleted
    // Bears. Since that id is no longer in the store, evTeamDeleted clears the team section.
    TTeamInfo shownBears;
    m_store.GetTeam(lions, shownBears);
    shownBears.teamid = bears; // the team shown is the one deleted
    shownBears.teamname = "Bears";
    shownBears.teamsubname = "B";
    ManagmentViewEventHandler().Broadcast(evTeamSelected, &shownBears);
    ManagmentViewEventHandler().Broadcast(evTeamDeleted);
    EXPECT_EQ(Text("TeamNameLabel"), "No Team Selected");
    EXPECT_EQ(Text("TeamCountLabel"), "");
}
