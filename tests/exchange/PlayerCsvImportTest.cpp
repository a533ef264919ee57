/*
 * Tests the CSV import of players, where a header row is mapped to player fields. Check previews
 * what an import would do without writing anything, and Import writes the rows and returns a
 * summary. In SetUp, the fixture creates three active teams: Seniors, and two teams named Juniors
 * with subnames A and B. It builds options the way the import dialog does and reads results back
 * through the store or through a separate database connection. The tests cover format detection,
 * skipped rows and their reasons, team creation, duplicates, the order of slash dates, rollback on
 * cancel or failure, history lines, saving skipped rows and caption mapping.
 */
#include "exchange/PlayerCsvImport.h"

#include "exchange/CsvReader.h"
#include "model/HistoryText.h"
#include "platform/DatabaseQuery.h"
#include "store/HistorySchema.h"

#include "ExchangeFixture.h"
#include "support/StoreBackend.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QBuffer>

using namespace ExchangeTest;
using Fields = TCsvPlayerFields;

namespace {

class PlayerCsvImportTest : public StoreTest {
protected:
    // Two teams share the name Juniors, so a Team cell reading plain "Juniors" is ambiguous and
    // must name the subname; Seniors is the default team Options sets.
    void SetUp() override {
        StoreTest::SetUp();
        m_seniors = AddTeam("Seniors", "");
        m_juniorsA = AddTeam("Juniors", "A");
        m_juniorsB = AddTeam("Juniors", "B");
    }

    int AddTeam(const QString& name, const QString& subname) {
        TTeamInfo team;
        team.teamname = name;
        team.teamsubname = subname;
        team.currentlyactive = 1;
        return m_store.AddTeam(team);
    }

    // The options for a file as the dialog finds them.
    TPlayerCsvImport::TOptions Options(const QByteArray& bytes) {
        TPlayerCsvImport::TOptions options;
        // The steps follow the dialog: the bytes go to a fresh file, the format is detected from
        // the same bytes, and only then is the first row read with that format. This way the
        // header captions are decoded and split the same way the data rows will be.
        options.fileName = WriteFile(TestEnvironment::NewFolder("csv") + "/players.csv", bytes);
        options.format = TCsvFormat::Detect(bytes);
        const QList<QStringList> rows = TPlayerCsvImport::FirstRows(options.fileName,
                                                                    options.format, 1);
        // rows.value(0) yields an empty list if the file has no row, so Map then gets no captions
        // instead of reading past the end.
        options.fields = Fields::Map(rows.value(0));
        options.defaultTeamId = m_seniors;
        return options;
    }

    // The same store object fills all three parameters of the import.
    TPlayerCsvImport Import() { return TPlayerCsvImport(m_store, m_store, m_store); }

    // Players are matched by exact last name. When none matches, ADD_FAILURE marks the test failed
    // but still returns an empty record, so the caller's expectations fail instead of crashing.
    TPlayerInfo StoredPlayer(const QString& last) {
        TPlayerList players;
        m_store.GetPlayers(players);
        for (const auto& player : players)
            if (player->name_last == last)
                return *player;
        ADD_FAILURE() << "no player " << last.toStdString();
        return TPlayerInfo();
    }

    // One number the SQL gives, read past the store.
    int Count(const QString& sql) {
        // Opens its own connection to the database file, so the figure comes from the tables
        // themselves and not from the store's methods; a query with no row yields -1, which no
        // count can equal.
        const std::unique_ptr<TDatabaseEngine> engine = StoreBackend::Connect(m_path);
        TDatabaseQuery query(*engine, sql);
        return query.Next() ? query.Int(0) : -1;
    }

    bool TriggersInstalled() {
        return THistorySchema::IsInstalled(*StoreBackend::Connect(m_path), false);
    }

    // The history of a player as "action table | field: old -> new" lines, newest first.
    std::vector<std::string> History(int playerId) {
        std::vector<std::string> lines;
        for (const THistoryEntry& entry :
             m_store.GetHistory(THistoryStore::TSubject::Player, playerId)) {
            // Each entry becomes its action and table, followed by one " | field: old -> new" part
            // per changed field. An entry without fields, such as an import insert, is just
            // "insert tblPlayer".
            QString line = entry.action + " " + entry.table_name;
            for (const THistoryEntry::TChange& change : entry.changes)
                line += QStringLiteral(" | %1: %2 -> %3")
                            .arg(change.field, change.oldValue, change.newValue);
            lines.push_back(line.toStdString());
        }
        return lines;
    }

    int m_seniors = 0;
    int m_juniorsA = 0;
    int m_juniorsB = 0;
};

// Saved by LibreOffice Calc in Latin-1 with semicolons: teams, contacts, birthdays and
// addresses come in; cities and countries are found without case or accents.
const QByteArray kClubFile =
    "Surname;Given name;Birthday;Team;Mobile;E-mail;Phone;Street;Zip;City;Country;#;Position\r\n"
    "Berg;\xC5sa;2010-03-12;Juniors/A;070-111;asa@example.org;031-1;\"Storgatan 1\r\nLgh 2\";"
    "411 01;GOTEBORG;sverige;7;Center\r\n"
    "Lind;Bo;24.12.2009;seniors;;;;;;TAMPERE;Suomi;;\r\n"
    "Moe;Al;;;;;;;;Borl\xE4nge;Sverige;;\r\n"
    "Ek;Ola;01/02/2008;Juniors / B;;;;;;Springfield;Freedonia;12;right wing\r\n";

} // namespace

TEST_F(PlayerCsvImportTest, ASpreadsheetComesInWithTeamsContactsAndBirthdays) {
    TPlayerCsvImport::TOptions options = Options(kClubFile);
    // The file is Latin-1 with semicolons, which Detect reports as the ';' separator and
    // Windows1252.
    EXPECT_EQ(options.format.separator, ';');
    EXPECT_EQ(int(options.format.encoding), int(TCsvEncoding::Windows1252));
    EXPECT_EQ(options.fields,
              QList<Fields::TField>({Fields::LastName, Fields::FirstName, Fields::BirthDate,
                                     Fields::Team, Fields::Mobile, Fields::Email, Fields::Phone,
                                     Fields::Street, Fields::ZipCode, Fields::City,
                                     Fields::Country, Fields::Number, Fields::Position}));

    TPlayerCsvImport import = Import();
    const TPlayerCsvImport::TCheck check = import.Check(options);
    // Four data rows, although the file has five lines after the header: the quoted street with a
    // line break inside belongs to one row.
    EXPECT_EQ(check.rows, 4);
    EXPECT_EQ(check.toAdd, 4);
    EXPECT_TRUE(check.skipped.empty());
    EXPECT_TRUE(check.unknownTeams.isEmpty());
    // Freedonia is the only unknown country. Borlänge and Springfield are new cities, listed with
    // their country, while GOTEBORG and TAMPERE match stored cities. eitherOrder is 1 because only
    // 01/02/2008 is a slash date; the dotted and dashed dates have a fixed order.
    EXPECT_EQ(check.newCountries, QStringList({"Freedonia"}));
    EXPECT_EQ(check.newCities, QStringList({"Borlänge (Sverige)", "Springfield (Freedonia)"}));
    EXPECT_EQ(check.eitherOrder, 1);
    EXPECT_EQ(m_store.CountPlayers(), 0); // a check writes nothing

    const TPlayerCsvImport::TSummary summary = import.Import(options);
    EXPECT_EQ(summary.added, 4);
    EXPECT_EQ(summary.updated, 0);
    EXPECT_TRUE(summary.skipped.empty());

    const TPlayerInfo berg = StoredPlayer("Berg");
    EXPECT_EQ(berg.name_first, QString::fromUtf8("Åsa"));
    // The CR and the LF inside the quoted cell each become a space, so the two lines join with two
    // spaces, as PlainText does with control characters.
    EXPECT_EQ(berg.address_street, "Storgatan 1  Lgh 2"); // one line, as the form has it
    EXPECT_EQ(berg.address_city, "Gothenburg");
    EXPECT_EQ(berg.address_country, "Sverige");
    EXPECT_EQ(berg.age_year, 2010);
    EXPECT_EQ(berg.age_month, 3);
    EXPECT_EQ(berg.age_day, 12);
    EXPECT_EQ(berg.player_number, 7);
    EXPECT_EQ(berg.player_position, 3);
    // "Juniors/A" names the team and its subname and so picks m_juniorsA. Lind's "seniors" matches
    // Seniors without regard to case, and Ek's "Juniors / B" shows that spaces around the slash
    // are allowed.
    EXPECT_EQ(berg.default_teamid, m_juniorsA);
    EXPECT_EQ(berg.default_cellularphone, "070-111");
    EXPECT_EQ(berg.default_emailaddress, "asa@example.org");
    EXPECT_EQ(berg.default_phonenumber, "031-1");
    // Mobile, E-mail and Phone each also become a contact of the player, besides the default
    // fields; sorting makes the comparison independent of the order they come back in.
    TContactList contacts;
    m_store.GetPlayerContacts(berg.playerid, contacts);
    QStringList contents;
    for (const auto& contact : contacts)
        contents += contact->content;
    contents.sort();
    EXPECT_EQ(contents, QStringList({"031-1", "070-111", "asa@example.org"}));
    TTeamList teams;
    // Taking Juniors/A as default team also makes Berg a member of that team, and of no other.
    m_store.GetTeamsOfPlayer(berg.playerid, teams);
    ASSERT_EQ(teams.size(), 1u);
    EXPECT_EQ(teams.front()->teamid, m_juniorsA);

    const TPlayerInfo lind = StoredPlayer("Lind");
    EXPECT_EQ(lind.default_teamid, m_seniors);
    EXPECT_EQ(lind.address_city, "Tampere");
    EXPECT_EQ(lind.address_country, "Suomi");
    const TPlayerInfo ek = StoredPlayer("Ek");
    EXPECT_EQ(ek.default_teamid, m_juniorsB);
    EXPECT_EQ(ek.address_country, "Freedonia");
    EXPECT_EQ(ek.age_month, 2); // day first unless chosen otherwise
    EXPECT_EQ(ek.player_position, 4);
    // Moe's city is new, so it is created under the existing country Sverige and stored with the
    // file's spelling.
    EXPECT_EQ(StoredPlayer("Moe").address_city, QString::fromUtf8("Borlänge"));
    EXPECT_EQ(StoredPlayer("Moe").address_country, "Sverige");
}

// Every kind of row that cannot be taken is named with its reason, and none is written.
TEST_F(PlayerCsvImportTest, RowsThatCannotBeTakenAreListedWithTheReason) {
    // Each data row triggers one reason. Row numbers count the header as row 1, so Good is row 2
    // and the row without a last name is row 3.
    const QByteArray file = "Last name,First name,Date of birth,Number,Position,Gender,Team\n"
                            "Good,One,2001-01-01,1,Center,female,\n"
                            ",NoLast,2001-01-01,,,,\n"
                            "Bad,Date,31.02.2010,,,,\n"
                            "Bad,Format,2010/1/2,,,,\n"
                            "Bad,Number,,abc,,,\n"
                            "Bad,Position,,,Striker,,\n"
                            "Bad,Gender,,,,x,\n"
                            "Bad,Team,,,,,Juniors\n"
                            "Bad,Unknown,,,,,Veterans\n"
                            "=cmd|' /C calc'!A0,Formula,,,,,\n";
    TPlayerCsvImport::TOptions options = Options(file);
    TPlayerCsvImport import = Import();
    const TPlayerCsvImport::TCheck check = import.Check(options);
    // Of ten data rows, Good and the formula row can be added and the other eight are skipped;
    // Veterans is also listed as an unknown team.
    EXPECT_EQ(check.rows, 10);
    EXPECT_EQ(check.toAdd, 2);
    EXPECT_EQ(check.unknownTeams, QStringList({"Veterans"}));
    const std::vector<std::pair<int, QString>> expected = {
        {3, "no last name"},
        {4, "birth date \"31.02.2010\" is no date"},
        {5, "birth date \"2010/1/2\" is not written as yyyy-mm-dd, dd.mm.yyyy, dd/mm/yyyy or "
            "mm/dd/yyyy"},
        {6, "number \"abc\" is not a number"},
        {7, "unknown position \"Striker\""},
        {8, "unknown gender \"x\""},
        {9, "team \"Juniors\" names several teams; write it as Name/Subname"},
        {10, "unknown team \"Veterans\""},
    };
    // Skipped rows come back in file order, each with its exact reason text.
    ASSERT_EQ(check.skipped.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(check.skipped[i].row, expected[i].first);
        EXPECT_EQ(check.skipped[i].reason, expected[i].second);
    }

    // Import skips the same rows Check named and writes only the two good ones.
    const TPlayerCsvImport::TSummary summary = import.Import(options);
    EXPECT_EQ(summary.added, 2);
    EXPECT_EQ(summary.skipped.size(), expected.size());
    EXPECT_EQ(m_store.CountPlayers(), 2);
    // A formula is plain text: stored as written, never run.
    EXPECT_EQ(StoredPlayer("=cmd|' /C calc'!A0").name_first, "Formula");
    // Gender text is matched to a stored code: "female" gives 1, while "x" was refused above.
    EXPECT_EQ(StoredPlayer("Good").gender, 1);
}

TEST_F(PlayerCsvImportTest, UnknownTeamsAreCreatedOnlyWithConsent) {
    const QByteArray file = "Last name,Team\nA,Veterans\nB,Girls/U12\nC,Seniors\n";
    TPlayerCsvImport::TOptions options = Options(file);
    TPlayerCsvImport import = Import();
    // Veterans and Girls/U12 are unknown; Seniors exists.
    EXPECT_EQ(import.Check(options).unknownTeams, QStringList({"Veterans", "Girls/U12"}));
    // Without createTeams only C is added, and the team count stays at the three from SetUp.
    TPlayerCsvImport::TSummary summary = import.Import(options);
    EXPECT_EQ(summary.added, 1);
    EXPECT_EQ(m_store.CountTeams(), 3);

    // With consent the two missing teams are created and their players added, while C now counts
    // as a duplicate.
    options.createTeams = true;
    const TPlayerCsvImport::TCheck check = import.Check(options);
    EXPECT_EQ(check.toAdd, 2);
    EXPECT_EQ(check.skipped.size(), 1u); // C is stored now
    summary = import.Import(options);
    EXPECT_EQ(summary.added, 2);
    EXPECT_EQ(m_store.CountTeams(), 5);
    TTeamInfo girls;
    // "Girls/U12" is split at the slash into the new team's name and subname.
    m_store.GetTeam(StoredPlayer("B").default_teamid, girls);
    EXPECT_EQ(girls.teamname, "Girls");
    EXPECT_EQ(girls.teamsubname, "U12");
}

TEST_F(PlayerCsvImportTest, DuplicatesAreSkippedOrUpdateTheStoredPlayer) {
    TPlayerInfo stored = NewPlayer("Anna", "Berg");
    stored.age_year = 2010;
    stored.age_month = 3;
    stored.age_day = 12;
    stored.address_street = "Old street";
    stored.player_number = 5;
    const int id = m_store.AddPlayer(stored);
    // The first file row matches the stored player by name without regard to case and by the same
    // birthday, so it is a duplicate. The second row differs in the day of birth and so is a new
    // player.
    const QByteArray file = "First name,Last name,Birthday,#,Street,Mobile\n"
                            "anna,BERG,12.03.2010,9,,070-9\n"
                            "Anna,Berg,13.03.2010,1,,\n";
    TPlayerCsvImport::TOptions options = Options(file);
    TPlayerCsvImport import = Import();
    TPlayerCsvImport::TCheck check = import.Check(options);
    EXPECT_EQ(check.toAdd, 1); // another birthday, another player
    ASSERT_EQ(check.skipped.size(), 1u);
    EXPECT_EQ(check.skipped[0].reason, "already stored (skipped)");
    TPlayerCsvImport::TSummary summary = import.Import(options);
    EXPECT_EQ(summary.added, 1);
    EXPECT_EQ(summary.updated, 0);
    TPlayerList players;
    m_store.GetPlayersById({id}, players);
    EXPECT_EQ(players.front()->player_number, 5);

    // With updateDuplicates both rows now match a stored player: the first matches the original,
    // and the second matches the player the first import added. So toUpdate is 2 and nothing is
    // added.
    options.updateDuplicates = true;
    check = import.Check(options);
    EXPECT_EQ(check.toUpdate, 2);
    summary = import.Import(options);
    EXPECT_EQ(summary.updated, 2);
    EXPECT_EQ(summary.added, 0);
    players.clear();
    m_store.GetPlayersById({id}, players);
    EXPECT_EQ(players.front()->player_number, 9);
    EXPECT_EQ(players.front()->address_street, "Old street"); // an empty cell loses nothing
    EXPECT_EQ(players.front()->default_cellularphone, "070-9");
    // Fields the file does not carry, such as the city, keep their stored value.
    EXPECT_EQ(players.front()->address_city, "Stockholm");
    EXPECT_EQ(m_store.CountPlayers(), 2);
    // The import must leave the history triggers installed, so later edits are still recorded.
    EXPECT_TRUE(TriggersInstalled());
    // The update is recorded field by field with the old values, as any change.
    const std::vector<std::string> history = History(id);
    // has is true when some history line starts with the given text (rfind at position 0) and also
    // contains the given part anywhere.
    const auto has = [&history](const std::string& start, const std::string& part) {
        return std::any_of(history.begin(), history.end(), [&](const std::string& line) {
            return line.rfind(start, 0) == 0 && line.find(part) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("update tblPlayer |", "player_number: 5 -> 9"))
        << ::testing::PrintToString(history);
    // The stored mobile was empty, so nothing shows between the colon and the arrow; the new
    // mobile also inserts a player contact row.
    EXPECT_TRUE(has("update tblPlayer |", "default_cellularphone:  -> 070-9"));
    EXPECT_TRUE(has("insert tblPlayer_x_Contact", "content:  -> 070-9"));
    // The player the first import added: his one line; the second import's update of him
    // changed nothing, so it adds none.
    TPlayerList all;
    m_store.GetPlayers(all);
    for (const auto& player : all) {
        if (player->playerid != id) {
            EXPECT_EQ(History(player->playerid), std::vector<std::string>{"insert tblPlayer"});
        }
    }
}

TEST_F(PlayerCsvImportTest, TheUserChoosesHowSlashDatesAreRead) {
    // A's 03/04 is a valid date either way and B's 13/04 only day first. C's 04/04 gives the same
    // date both ways, so it counts in neither tally.
    const QByteArray file = "Last name,Birthday\nA,03/04/2010\nB,13/04/2010\nC,04/04/2010\n";
    TPlayerCsvImport::TOptions options = Options(file);
    TPlayerCsvImport import = Import();
    TPlayerCsvImport::TCheck check = import.Check(options);
    EXPECT_EQ(check.eitherOrder, 1);
    EXPECT_EQ(check.dayFirstOnly, 1);
    EXPECT_EQ(check.monthFirstOnly, 0);
    // Month first turns 13/04 into month 13, so B is skipped, and A becomes month 3, day 4.
    options.dateOrder = Fields::MonthFirst;
    check = import.Check(options);
    ASSERT_EQ(check.skipped.size(), 1u);
    EXPECT_EQ(check.skipped[0].reason, "birth date \"13/04/2010\" is no date");
    import.Import(options);
    const TPlayerInfo a = StoredPlayer("A");
    EXPECT_EQ(a.age_month, 3);
    EXPECT_EQ(a.age_day, 4);
}

// Cancel, or a failure half-way, leaves the database as it was.
TEST_F(PlayerCsvImportTest, CancelOrAFailureWritesNothing) {
    // Each of the 2000 rows names a new team, city and country, so anything kept after a cancel or
    // failure would show up as players, teams, countries or history lines.
    QByteArray file = "Last name,Team,City,Country\n";
    for (int i = 0; i < 2000; ++i)
        file += QStringLiteral("Player%1,New team,Newtown,Newland\n").arg(i).toUtf8();
    TPlayerCsvImport::TOptions options = Options(file);
    options.createTeams = true;
    TPlayerCsvImport import = Import();
    TCountryList countriesBefore;
    m_store.GetCountries(countriesBefore);
    // The history count is taken before the import, so the rollback can be checked against it.
    const int historyBefore = Count("SELECT count(*) FROM tblHistory");
    int last = -1;
    // The callback must never see the percentage go down, and returning false stops the import.
    // The first report of 50 or more stops it after rows were already written, and the checks
    // below show those rows were rolled back.
    const TPlayerCsvImport::TSummary cancelled = import.Import(options, [&](int percent) {
        EXPECT_GE(percent, last);
        last = percent;
        return percent < 50; // half the players are written by then
    });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_GE(last, 50);
    EXPECT_EQ(m_store.CountPlayers(), 0);
    // Three teams means the team created for the rows was rolled back too.
    EXPECT_EQ(m_store.CountTeams(), 3);
    TCountryList countries;
    m_store.GetCountries(countries);
    EXPECT_EQ(countries.size(), countriesBefore.size());
    EXPECT_EQ(Count("SELECT count(*) FROM tblHistory"), historyBefore);
    // The history triggers are in place again after the cancel.
    EXPECT_TRUE(TriggersInstalled());

    // A failure of the store on the way: a later row cannot be written.
    ASSERT_TRUE(TestFiles::RunSql(m_path, "CREATE TRIGGER refuse BEFORE INSERT ON tblPlayer "
                                          "WHEN NEW.name_last = 'Player1500' BEGIN "
                                          "SELECT RAISE(ABORT, 'refused'); END;"));
    // The abort raised for Player1500 fails that insert, and Import throws EPalvaneError. The rows
    // before it are rolled back as well, as the counts below show.
    EXPECT_THROW(import.Import(options), EPalvaneError);
    EXPECT_EQ(m_store.CountPlayers(), 0);
    EXPECT_EQ(m_store.CountTeams(), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM tblHistory"), historyBefore);
    EXPECT_TRUE(TriggersInstalled());

    // Without the refusal the same import goes through, and leaves the triggers in place.
    ASSERT_TRUE(TestFiles::RunSql(m_path, "DROP TRIGGER refuse"));
    // Once the trigger is dropped, the same options succeed, so the failed run left nothing behind
    // that blocks a rerun.
    EXPECT_EQ(import.Import(options).added, 2000);
    EXPECT_TRUE(TriggersInstalled());
}

// Each new player, city and country gets one history line, without fields; the triggers
// are back for the changes after the import, which record an imported player's old values.
TEST_F(PlayerCsvImportTest, AnImportRecordsOneLinePerNewRowAndLaterEditsInFull) {
    TPlayerCsvImport::TOptions options = Options(kClubFile);
    TPlayerCsvImport import = Import();
    const TPlayerCsvImport::TCheck check = import.Check(options);
    ASSERT_EQ(check.newCountries.size(), 1); // Freedonia
    // The highest history id before the import (0 for an empty table, through COALESCE) bounds the
    // lines the import adds.
    const int lastBefore = Count("SELECT COALESCE(max(historyid), 0) FROM tblHistory");
    const TPlayerCsvImport::TSummary summary = import.Import(options);
    ASSERT_EQ(summary.added, 4);
    EXPECT_TRUE(TriggersInstalled());
    TPlayerList players;
    m_store.GetPlayers(players);
    ASSERT_EQ(players.size(), 4u);
    for (const auto& player : players) {
        EXPECT_EQ(History(player->playerid), std::vector<std::string>{"insert tblPlayer"})
            << player->name_last.toStdString();
        const THistoryList entries =
            m_store.GetHistory(THistoryStore::TSubject::Player, player->playerid);
        ASSERT_EQ(entries.size(), 1u);
        // The line is attributed to the store's editor name and owned by the player record itself.
        EXPECT_EQ(entries.front().changed_by, m_store.EditorName());
        EXPECT_EQ(entries.front().owner_kind, "player");
        EXPECT_EQ(entries.front().record_id, player->playerid);
        // As the History window words it.
        EXPECT_EQ(THistoryText::Lines(entries.front()).value(0).change, "Added");
    }
    // The players, the cities and countries the check named, no team (the file's are all
    // known), and nothing else.
    const QString linesOf = QStringLiteral("SELECT count(*) FROM tblHistory WHERE historyid > "
                                           "%1 AND table_name = '%2' AND action = 'insert'");
    // The expected insert lines per table are four players, one per new country and one per new
    // city the check found, and none for teams, because every team in the file exists.
    const std::vector<std::pair<QString, qsizetype>> added = {
        {"tblPlayer", 4},
        {"tblCountry", check.newCountries.size()},
        {"tblCity", check.newCities.size()},
        {"tblTeam", 0}};
    for (const auto& [table, lines] : added)
        EXPECT_EQ(Count(linesOf.arg(lastBefore).arg(table)), lines) << table.toStdString();
    const QString after = QStringLiteral(" WHERE historyid > %1").arg(lastBefore);
    // The total shows no other lines were written, and the zero count of tblHistoryField rows
    // shows the import's inserts carry no field values.
    EXPECT_EQ(Count("SELECT count(*) FROM tblHistory" + after),
              4 + check.newCountries.size() + check.newCities.size());
    EXPECT_EQ(Count("SELECT count(*) FROM tblHistoryField" + after), 0);

    const TPlayerInfo berg = StoredPlayer("Berg");
    TPlayerInfo changed = berg;
    int city = -1, country = -1;
    // The address is set to the stored city and country ids, so the update changes only the last
    // name and the mobile, the two fields its history line lists.
    m_store.GetPlayerAddressIds(berg.playerid, city, country);
    changed.address_city = QString::number(city);
    changed.address_country = QString::number(country);
    changed.name_last = "Bergh";
    changed.default_cellularphone = "070-222";
    m_store.UpdatePlayer(berg.playerid, changed);
    EXPECT_EQ(History(berg.playerid),
              (std::vector<std::string>{"update tblPlayer | default_cellularphone: 070-111 -> "
                                        "070-222 | name_last: Berg -> Bergh",
                                        "insert tblPlayer"}));
}

TEST_F(PlayerCsvImportTest, SkippedRowsAreSavedWithTheReasonAndComeInWhenFixed) {
    // The second data row has no last name and the third an impossible birth date, so only Ok
    // comes in.
    const QByteArray file = "Last name;First name;Birthday\r\nOk;A;\r\n;B;\r\nBad;C;30.02.2001\r\n";
    TPlayerCsvImport::TOptions options = Options(file);
    TPlayerCsvImport import = Import();
    const TPlayerCsvImport::TSummary summary = import.Import(options);
    ASSERT_EQ(summary.skipped.size(), 2u);
    const QString saved = TestEnvironment::NewFolder("skipped") + "/skipped.csv";
    // SaveSkipped writes a UTF-8 byte order mark, then the original header plus a Reason column,
    // then each skipped row with its reason. It keeps the file's separator and CRLF line ends, and
    // quotes any reason that holds quotes, doubling those quotes.
    TPlayerCsvImport::SaveSkipped(options, summary.skipped, saved);
    const QByteArray bytes = ReadFile(saved);
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF"
                                "Last name;First name;Birthday;Reason\r\n"
                                ";B;;no last name\r\n"
                                "Bad;C;30.02.2001;\"birth date \"\"30.02.2001\"\" is no date\"\r\n"));
    // Fixed in the spreadsheet and imported again; the reason column is ignored.
    QByteArray fixed = bytes;
    // Giving B a last name and a valid date fixes both rows.
    fixed.replace(";B;;", "Berg;B;;").replace("30.02.2001", "28.02.2001");
    TPlayerCsvImport::TOptions again = Options(fixed);
    // Reason is the fourth column and maps to Ignore, so the saved reasons never reach the
    // players.
    EXPECT_EQ(again.fields.value(3), Fields::Ignore);
    const TPlayerCsvImport::TSummary second = import.Import(again);
    EXPECT_EQ(second.added, 2);
    EXPECT_TRUE(second.skipped.empty());
    // Three players: Ok from the first import and the two fixed rows.
    EXPECT_EQ(m_store.CountPlayers(), 3);
}

TEST(CsvPlayerFields, CaptionsAndSynonymsAndWhatTheUserChoseBefore) {
    // Firstname claims FirstName, so the later synonym "Given name" maps to Ignore here. An
    // unknown caption such as "Favourite colour" is ignored too.
    const QStringList captions = {"Firstname", "Given name", "Surname", "Cell", "E-mail",
                                  "Postcode", "Date of birth", "Team", "Favourite colour"};
    EXPECT_EQ(Fields::Map(captions),
              QList<Fields::TField>({Fields::FirstName, Fields::Ignore, Fields::LastName,
                                     Fields::Mobile, Fields::Email, Fields::ZipCode,
                                     Fields::BirthDate, Fields::Team, Fields::Ignore}));
    // The grid's own captions, as the CSV export writes them.
    EXPECT_EQ(Fields::Map({"Last Name", "#", "Cellular Phone", "Year Of Birth", "Month Of Birth",
                           "Day Of Birth", "Zip Code", "Nickname"}),
              QList<Fields::TField>({Fields::LastName, Fields::Number, Fields::Mobile,
                                     Fields::BirthYear, Fields::BirthMonth, Fields::BirthDay,
                                     Fields::ZipCode, Fields::NickName}));
    // A remembered choice wins, and survives the settings text.
    QHash<QString, Fields::TField> remembered;
    // CaptionKey gives the key a caption is remembered under, and MemoryText followed by
    // ParseMemory must give back the same map.
    remembered.insert(Fields::CaptionKey("Favourite colour"), Fields::NickName);
    remembered.insert(Fields::CaptionKey("Surname"), Fields::Ignore);
    const QHash<QString, Fields::TField> read =
        Fields::ParseMemory(Fields::MemoryText(remembered));
    EXPECT_EQ(read, remembered);
    // With a memory given, the remembered field overrides the caption's own match: Surname becomes
    // Ignore and "Favourite colour" becomes NickName.
    const QList<Fields::TField> mapped = Fields::Map(captions, read);
    EXPECT_EQ(mapped[8], Fields::NickName);
    EXPECT_EQ(mapped[2], Fields::Ignore);

    // Folded trims, lowercases and drops accents, so "  MALMÖ  " compares equal to "malmo".
    EXPECT_EQ(Fields::Folded(QString::fromUtf8("  MALMÖ  ")), "malmo");
    // PlainText drops a leading apostrophe only when an equals sign follows it; any other
    // apostrophe stays.
    EXPECT_EQ(Fields::PlainText("'=1+2"), "=1+2");
    EXPECT_EQ(Fields::PlainText("'quoted"), "'quoted");
    // Each control character becomes a space and the outer spaces go: the NUL gives the single
    // space, while the escape and the tab give the double space in "a b  c".
    EXPECT_EQ(Fields::PlainText(QString::fromLatin1(" a\0b\x1b\tc ", 9)), "a b  c");
}
