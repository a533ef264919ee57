/*
 * Tests the change history the store records and the features built on it: the per-subject history
 * read newest first, rollback leaving no lines, undo of the user's own changes through
 * TLastOwnChange, bulk adds, retention by age, the trash with delete and restore, erasing a
 * member, and installing the history on an older database. Describe turns history entries into
 * one-line texts and Rows turns table contents into typed row texts, so expectations compare whole
 * texts. Counts and dumps go through a second engine from Connection rather than through the
 * store. Each test runs on both backends and branches on OnServer where they differ.
 */
#include "StoreFixture.h"

#include "platform/SqlDialect.h"
#include "store/ConflictError.h"
#include "store/HistorySchema.h"
#include "store/LastOwnChange.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <string>
#include <vector>

namespace {

using TSubject = THistoryStore::TSubject;

// An entry as a line to compare: action, table and every field "field: old -> new".
std::string Describe(const THistoryEntry& entry) {
    // The label follows the table even when it is empty, which is why player lines read "update
    // tblPlayer  |" with two spaces. A null value prints as null, so an insert's "null -> 555
    // 1234" differs from an emptied field's "555 9876 -> ".
    QString text = entry.action + " " + entry.table_name + " " + entry.label;
    for (const THistoryEntry::TChange& change : entry.changes)
        text += QStringLiteral(" | %1: %2 -> %3")
                    .arg(change.field, change.oldValue.isNull() ? "null" : change.oldValue,
                         change.newValue.isNull() ? "null" : change.newValue);
    return text.toStdString();
}

std::vector<std::string> Describe(const THistoryList& entries) {
    std::vector<std::string> lines;
    for (const THistoryEntry& entry : entries)
        lines.push_back(Describe(entry));
    return lines;
}

// The type defaults to "1" and the tests pass "3" for an email; every other field is fixed, so
// contacts differ only in content and type.
TContact NewContact(const QString& content, const QString& type = "1") {
    TContact contact;
    contact.contacttype = type;
    contact.location = "1";
    contact.content = content;
    contact.comment = "";
    contact.created = "2027.03.10 14.02.00";
    return contact;
}

} // namespace

class HistoryTest : public OpenStoreTest {
protected:
    void SetUp() override {
        OpenStoreTest::SetUp();
        // Set after the base SetUp has opened the store.
        m_store.SetEditorName("anna");
    }

    // Who the history names: the given name on a file, the login on a server.
    QString Editor() const { return OnServer() ? m_store.EditorName() : QString("anna"); }

    // Each call makes a new engine on the same path, so checks read the database outside the
    // store's own engine.
    std::unique_ptr<TDatabaseEngine> Connection() { return StoreBackend::Connect(m_path); }

    int Count(const QString& sql) {
        const auto engine = Connection();
        TDatabaseQuery query(*engine, sql);
        // Gives -1 when the query returns no row, so that case never passes as a count of 0.
        return query.Next() ? query.Int(0) : -1;
    }

    // Every row of the table that answers the condition, each column as "name=type:value",
    // in key order: what a restore must give back exactly.
    std::vector<std::string> Rows(const QString& table, const QString& where) {
        const auto engine = Connection();
        QStringList columns;
        {
            // Column names come from the dialect's query for this table; the inner block ends this
            // query before the row query runs on the same engine.
            TDatabaseQuery query(*engine, engine->Dialect().ColumnsOfTable(), {table});
            while (query.Next())
                columns << query.Text(0);
        }
        std::vector<std::string> rows;
        // ORDER BY 1, 2 sorts by the first two columns, so link rows sharing their first column
        // still come in a fixed order.
        TDatabaseQuery query(*engine, QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY 1, 2")
                                          .arg(columns.join(", "), table, where));
        while (query.Next()) {
            QStringList values;
            for (int i = 0; i < columns.size(); ++i) {
                const QVariant value = query.Variant(i);
                // Each value carries its type name (as in "playerid=qlonglong:5"), bytes are
                // written as hex and NULL as null. A restore that changes a type or turns NULL
                // into empty text therefore shows as a different row.
                values << columns.at(i) + "=" +
                              (value.isNull() ? QString("null")
                               : value.typeId() == QMetaType::QByteArray
                                   ? QString("bytes:") + value.toByteArray().toHex()
                                   : QString(value.typeName()) + ":" + value.toString());
            }
            rows.push_back(values.join(" ").toStdString());
        }
        return rows;
    }

    int AddPictureFile(int playerId, const QString& stem, const QByteArray& bytes) {
        const QString folder = Root() + "Pictures/";
        QDir().mkpath(folder);
        const QString big = folder + stem + "_big.jpg";
        const QString small = folder + stem + "_small.jpg";
        // The big and small files get the bytes plus "big" or "small", so the two can be told
        // apart when read back after a restore.
        WriteFile(big, bytes + "big");
        WriteFile(small, bytes + "small");
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // The store reads the picture from this buffer; the id it returns is linked to the player
        // and returned.
        const int id = m_store.AddPicture(buffer, "/home/anna/" + stem + ".jpg", small, big,
                                          "on the pitch", stem);
        m_store.AddPictureToPlayer(playerId, id);
        return id;
    }
};

TEST_P(HistoryTest, ASequenceOfEditsReadsBackExactlyNewestFirst) {
    TTeamInfo team;
    team.teamname = "Lions";
    const int teamId = m_store.AddTeam(team);
    TPlayerInfo player = NewPlayer("Eva", "Berg");
    player.default_phonenumber = "555 1234";
    const int id = m_store.AddPlayer(player);
    m_store.AddPlayerToTeam(teamId, id);
    m_store.GetPlayer(id, player);
    player.address_city = "1";
    player.address_country = "1";
    player.default_phonenumber = "555 9876";
    m_store.UpdatePlayer(id, player);
    // A zero row_version skips the version check, so this save does not need the version the
    // previous save wrote.
    player.row_version = 0;
    player.name_last = "O'Berg";
    player.default_phonenumber = "";
    m_store.UpdatePlayer(id, player);
    // Saved unchanged: nothing to record.
    m_store.UpdatePlayer(id, player);
    const int contact = m_store.AddOwnedContact(NewContact("eva@example.org"), id,
                                                TContactStore::PlayerOwner);
    TContact changed = NewContact("eva.berg@example.org");
    m_store.UpdateContact(contact, changed);
    m_store.DeletePlayerContact(id, contact);
    m_store.RemovePlayerFromTeam(teamId, id);

    TContactType type;
    m_store.GetContactType(1, type);
    const std::string typeName = type.usertypetext.toStdString();
    // Newest first: the team link's removal, the last write, is on top, and the link's insert is
    // at the bottom, above only the player's own insert.
    const THistoryList history = m_store.GetHistory(TSubject::Player, id);
    const std::vector<std::string> expected = {
        "delete tblPlayer_x_Team Lions | playerid: " + std::to_string(id) +
            " -> null | teamid: " + std::to_string(teamId) + " -> null",
        "delete tblPlayer_x_Contact " + typeName + " | content: eva.berg@example.org -> null | " +
            "contactid: " + std::to_string(contact) + " -> null | playerid: " +
            std::to_string(id) + " -> null",
        "update tblContact " + typeName + " | content: eva@example.org -> eva.berg@example.org",
        "insert tblPlayer_x_Contact " + typeName + " | content: null -> eva@example.org | " +
            "contactid: null -> " + std::to_string(contact) + " | playerid: null -> " +
            std::to_string(id),
        "update tblPlayer  | default_phonenumber: 555 9876 ->  | name_last: Berg -> O'Berg",
        "update tblPlayer  | default_phonenumber: 555 1234 -> 555 9876",
        "insert tblPlayer_x_Team Lions | playerid: null -> " + std::to_string(id) +
            " | teamid: null -> " + std::to_string(teamId),
    };
    std::vector<std::string> described = Describe(history);
    // One line more than expected: the player's insert, the oldest, is checked on its own below.
    ASSERT_EQ(described.size(), expected.size() + 1) << ::testing::PrintToString(described);
    // The insert lists every field given; its fields are checked below.
    const std::string inserted = described.back();
    described.pop_back();
    // Fields are listed by name; the link rows' content comes first in the test's lines.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::string line = described[i];
        const std::string want = expected[i];
        // The same parts in any order.
        auto parts = [](const std::string& text) {
            QStringList list = QString::fromStdString(text).split(" | ");
            std::sort(list.begin() + 1, list.end());
            return list.join(" | ").toStdString();
        };
        EXPECT_EQ(parts(line), parts(want)) << i;
    }
    // rfind from position 0 can only match at the start, so this tests a prefix.
    EXPECT_EQ(inserted.rfind("insert tblPlayer  | ", 0), 0u) << inserted;
    EXPECT_NE(inserted.find("name_first: null -> Eva"), std::string::npos) << inserted;
    EXPECT_NE(inserted.find("default_phonenumber: null -> 555 1234"), std::string::npos);
    for (const THistoryEntry& entry : history) {
        EXPECT_EQ(entry.changed_by, Editor()) << Describe(entry);
        EXPECT_EQ(entry.owner_kind, "player");
        EXPECT_EQ(entry.owner_id, id);
        // Twenty characters is the width of a UTC stamp in the form yyyy-MM-ddTHH:mm:ssZ (10 + 1 +
        // 8 + 1), the form the retention test writes.
        EXPECT_EQ(entry.changed_at.size(), 20) << entry.changed_at.toStdString();
    }

    // By field: the phone's three values, newest first, with nothing else.
    const THistoryList phone = m_store.GetHistory(TSubject::Player, id, "default_phonenumber");
    // Asked by field, only the three phone values are listed, and each line carries just that
    // field.
    EXPECT_EQ(Describe(phone),
              (std::vector<std::string>{
                  "update tblPlayer  | default_phonenumber: 555 9876 -> ",
                  "update tblPlayer  | default_phonenumber: 555 1234 -> 555 9876",
                  "insert tblPlayer  | default_phonenumber: null -> 555 1234"}));
    // The team sees its member come and go; another player's history is empty.
    EXPECT_EQ(m_store.GetHistory(TSubject::Team, teamId).size(), 3u);
    // id + 1 names no player, so its history is empty.
    EXPECT_TRUE(m_store.GetHistory(TSubject::Player, id + 1).empty());
}

TEST_P(HistoryTest, AClubAndItsContactsHaveTheirOwnHistory) {
    TClubInfo club;
    club.name_official = "FC Palvane";
    const int clubId = m_store.AddClub(club);
    const int contact =
        m_store.AddOwnedContact(NewContact("club@example.org"), clubId, TContactStore::ClubOwner);
    m_store.UpdateContact(contact, NewContact("info@example.org"));
    const THistoryList history = m_store.GetHistory(TSubject::Club, clubId);
    // Newest first: the contact update comes first and the club's insert last.
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].action, "update");
    EXPECT_EQ(history[0].table_name, "tblContact");
    EXPECT_EQ(history[2].action, "insert");
    EXPECT_EQ(history[2].table_name, "tblClub");
}

TEST_P(HistoryTest, AFailedWriteLeavesNeitherChangeNorHistory) {
    const int id = m_store.AddPlayer(NewPlayer("Eva", "Berg"));
    // stale is read before newer is saved, so stale holds an older row_version than the stored
    // row.
    TPlayerInfo stale;
    m_store.GetPlayer(id, stale);
    stale.address_city = "1";
    stale.address_country = "1";
    TPlayerInfo newer = stale;
    newer.name_last = "Newer";
    m_store.UpdatePlayer(id, newer);
    // Counts taken after the successful save; each failing case must leave them unchanged.
    const int entries = Count("SELECT count(*) FROM tblHistory");
    const int fields = Count("SELECT count(*) FROM tblHistoryField");

    struct TCase {
        const char* name;
        std::function<void()> write;
    };
    const std::vector<TCase> cases = {
        {"a change that fails after its first statement",
         [&] {
             m_store.RunInTransaction([&] {
                 TPlayerInfo player = newer;
                 player.row_version = 0;
                 player.name_last = "Lost";
                 m_store.UpdatePlayer(id, player);
                 // The throw comes after the update inside the transaction, so the update and its
                 // history lines must be rolled back with it.
                 TDatabaseEngine::ThrowError("disk failed");
             });
         }},
        {"a save over someone else's change", [&] {
             stale.name_last = "Stale";
             // stale's row_version is behind the row's, so this save meets a newer change and
             // throws.
             m_store.UpdatePlayer(id, stale);
         }},
        {"a delete over someone else's change", [&] { m_store.DeletePlayer(id, 1); }},
    };
    for (const TCase& c : cases) {
        EXPECT_THROW(c.write(), EPalvaneError) << c.name;
        TPlayerInfo read;
        m_store.GetPlayer(id, read);
        // The name from the successful save stays after every failing case.
        EXPECT_EQ(read.name_last, "Newer") << c.name;
        EXPECT_EQ(Count("SELECT count(*) FROM tblHistory"), entries) << c.name;
        EXPECT_EQ(Count("SELECT count(*) FROM tblHistoryField"), fields) << c.name;
        // A failed delete must not leave anything in the trash.
        EXPECT_EQ(Count("SELECT count(*) FROM tblTrash"), 0) << c.name;
    }
}

// Undo goes back through the user's own deletions and field changes, newest first, and
// passes over what it wrote itself; a field changed again meanwhile is not overwritten.
TEST_P(HistoryTest, UndoTakesBackTheUsersOwnChangesAndDeletionsNewestFirst) {
    using TKind = TLastOwnChange::TKind;
    // Made before any change; with nothing of the user's own yet, Find reports Nothing.
    TLastOwnChange undo(m_store);
    EXPECT_EQ(undo.Find(), TKind::Nothing);

    TPlayerInfo eva = NewPlayer("Eva", "Berg");
    eva.default_phonenumber = "555 1234";
    const int evaId = m_store.AddPlayer(eva);
    const int boId = m_store.AddPlayer(NewPlayer("Bo", "Lind"));
    TTeamInfo team;
    team.teamname = "Lions";
    const int teamId = m_store.AddTeam(team);
    const int contact =
        m_store.AddOwnedContact(NewContact("eva@example.org"), evaId, TContactStore::PlayerOwner);
    // Nothing of the user's own to take back yet: adding is not undone this way.
    EXPECT_EQ(undo.Find(), TKind::Nothing);

    // Read again so eva carries the row_version of the stored row.
    m_store.GetPlayer(evaId, eva);
    eva.address_city = "1";
    eva.address_country = "1";
    eva.default_phonenumber = "555 9876";
    m_store.UpdatePlayer(evaId, eva);
    m_store.UpdateContact(contact, NewContact("eva.berg@example.org"));
    // Bo's deletion falls between the contact change and the team rename, so undo meets rename,
    // deletion, contact and phone in that order.
    m_store.DeletePlayer(boId);
    m_store.GetTeam(teamId, team);
    team.teamname = "Tigers";
    m_store.UpdateTeam(teamId, team);

    const auto teamName = [&] {
        TTeamInfo read;
        m_store.GetTeam(teamId, read);
        return read.teamname;
    };
    const auto phone = [&] {
        TPlayerInfo read;
        m_store.GetPlayer(evaId, read);
        return read.default_phonenumber;
    };
    const auto content = [&] {
        TContact read;
        m_store.GetContact(contact, read);
        return read.content;
    };
    struct TStep {
        TKind kind;
        std::function<bool()> undone;
    };
    // The steps in the order undo must find them, newest first; each lambda checks that its change
    // was taken back.
    const std::vector<TStep> steps = {
        {TKind::Change, [&] { return teamName() == "Lions"; }},
        {TKind::Deletion, [&] { return m_store.PlayerExists(boId); }},
        {TKind::Change, [&] { return content() == "eva@example.org"; }},
        {TKind::Change, [&] { return phone() == "555 1234"; }},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // ASSERT stops the loop on a wrong kind, since Undo would then take back something else.
        ASSERT_EQ(undo.Find(), steps[i].kind) << i;
        if (steps[i].kind == TKind::Deletion) {
            // A deletion is offered under the deleted player's full name.
            EXPECT_EQ(undo.Name(), "Bo Lind");
        }
        undo.Undo();
        EXPECT_TRUE(steps[i].undone()) << i;
    }
    // The four undos wrote history of their own, but undo passes over those lines, so nothing is
    // left to offer.
    EXPECT_EQ(undo.Find(), TKind::Nothing);
    // Each undo is a change of the user's own in the history, old and new swapped.
    const THistoryList phoneHistory = m_store.GetHistory(TSubject::Player, evaId,
                                                         "default_phonenumber");
    ASSERT_FALSE(phoneHistory.isEmpty());
    EXPECT_EQ(Describe(phoneHistory.first()),
              "update tblPlayer  | default_phonenumber: 555 9876 -> 555 1234");
    EXPECT_EQ(phoneHistory.first().changed_by, Editor());

    // Changed again after the user's change: the undo refuses and
    // writes nothing, and the next undo goes further back.
    team.row_version = 0; // saved without the version check, as a form that read it anew
    m_store.UpdateTeam(teamId, team); // the user's own: Lions -> Tigers
    m_store.GetPlayer(evaId, eva);
    eva.address_city = "1";
    eva.address_country = "1";
    eva.name_nick = "Evi";
    // The nick Evi is now the user's newest change.
    m_store.UpdatePlayer(evaId, eva);
    {
        // A write the history does not see (recording off), as a tool outside the program.
        const auto other = Connection();
        other->BeginTransaction();
        THistorySchema::SetRecording(*other, OnServer(), false);
        other->Execute("UPDATE tblPlayer SET name_nick = 'Someone' WHERE playerid = ?", {evaId});
        THistorySchema::SetRecording(*other, OnServer(), true);
        other->Commit();
    }
    const int entries = Count("SELECT count(*) FROM tblHistory");
    // Find offers the Evi change, but the row now holds Someone, so Undo throws and writes no
    // history line.
    ASSERT_EQ(undo.Find(), TKind::Change);
    EXPECT_THROW(undo.Undo(), EPalvaneError);
    TPlayerInfo read;
    m_store.GetPlayer(evaId, read);
    EXPECT_EQ(read.name_nick, "Someone");
    EXPECT_EQ(Count("SELECT count(*) FROM tblHistory"), entries);
    // PassOver skips the refused change, so the next Find reaches the team rename before it.
    undo.PassOver();
    ASSERT_EQ(undo.Find(), TKind::Change);
    undo.Undo();
    EXPECT_EQ(teamName(), "Lions");

    // Another database, or a start: what came before is not offered.
    m_store.UpdateTeam(teamId, team);
    undo.Restart();
    EXPECT_EQ(undo.Find(), TKind::Nothing);
}

// Rows added in bulk get one history line each on a file (the triggers are dropped in the
// meantime); on a server the triggers record them as any add. Either way the triggers
// are there after it, for later changes, and a failure leaves neither rows nor lines.
TEST_P(HistoryTest, ABulkAddRecordsOneLinePerAddedRowAndKeepsTheTriggers) {
    // On a file, BeginBulkAdd outside a transaction throws; on a server this call is not made.
    if (!OnServer()) {
        EXPECT_THROW(m_store.BeginBulkAdd(), EPalvaneError); // only inside a transaction
    }
    // COALESCE gives 0 on an empty history, so "historyid > 0" still counts every new line.
    const int lastBefore = Count("SELECT COALESCE(max(historyid), 0) FROM tblHistory");
    int teamId = 0, countryId = 0, cityId = 0, playerId = 0;
    TPlayerInfo player = NewPlayer("Eva", "Berg");
    // In one whole transaction this adds a team, a country, a city in it and a player in that team
    // with one contact; with fail set it throws before EndBulkAdd.
    const auto bulkAdd = [&](bool fail) {
        m_store.RunInWholeTransaction([&] {
            m_store.BeginBulkAdd();
            TTeamInfo team;
            team.teamname = "Lions";
            team.currentlyactive = 1;
            teamId = m_store.AddTeam(team);
            TCountryInformation country;
            country.country_local = country.country_international = "Freedonia";
            country.visible = true;
            countryId = m_store.AddCountry(country);
            TCityInformation city;
            city.name = "Fredville";
            city.visible = 1;
            cityId = m_store.AddCity(city, countryId);
            player.address_city = QString::number(cityId);
            player.address_country = QString::number(countryId);
            player.default_cellularphone = "070-1";
            playerId = m_store.AddNewPlayer(player, teamId,
                                            {{1, 1, "070-1", "2027.03.10 14.02.00"}});
            if (fail)
                TDatabaseEngine::ThrowError("disk failed");
            m_store.EndBulkAdd();
        });
    };
    const QString after = QStringLiteral(" WHERE historyid > %1").arg(lastBefore);

    // The failed run leaves no player and no new history line, and the triggers are still
    // installed.
    EXPECT_THROW(bulkAdd(true), EPalvaneError);
    EXPECT_EQ(m_store.CountPlayers(), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM tblHistory" + after), 0);
    EXPECT_TRUE(THistorySchema::IsInstalled(*Connection(), OnServer()));

    bulkAdd(false);
    EXPECT_TRUE(THistorySchema::IsInstalled(*Connection(), OnServer()));
    TContactList contacts;
    m_store.GetPlayerContacts(playerId, contacts);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts.front()->content, "070-1");
    TTeamList teams;
    m_store.GetTeamsOfPlayer(playerId, teams);
    ASSERT_EQ(teams.size(), 1u);
    EXPECT_EQ(teams.front()->teamid, teamId);
    const struct {
        const char* table;
        int id;
    } added[] = {{"tblTeam", teamId}, {"tblCountry", countryId}, {"tblCity", cityId},
                 {"tblPlayer", playerId}};
    // Each added row has exactly one insert line with its table name and record id.
    for (const auto& [table, id] : added)
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tblHistory%1 AND action = 'insert' "
                                       "AND table_name = '%2' AND record_id = %3")
                            .arg(after, table)
                            .arg(id)),
                  1)
            << table;
    if (!OnServer()) {
        // The four lines are the team, country, city and player inserts, so on a file the contact
        // and membership rows get no line of their own, and no line has field rows.
        EXPECT_EQ(Count("SELECT count(*) FROM tblHistory" + after), 4);
        EXPECT_EQ(Count("SELECT count(*) FROM tblHistoryField" + after), 0);
    }

    TPlayerInfo changed = player;
    changed.name_last = "Bergh";
    m_store.UpdatePlayer(playerId, changed);
    const std::vector<std::string> history = Describe(m_store.GetHistory(TSubject::Player, playerId));
    ASSERT_FALSE(history.empty());
    // After the bulk add, the triggers record a later update as usual.
    EXPECT_EQ(history.front(), "update tblPlayer  | name_last: Berg -> Bergh");
    if (!OnServer()) {
        // The bulk insert is a bare line: with no fields and an empty label it reads "insert
        // tblPlayer " with one trailing space.
        EXPECT_EQ(history, (std::vector<std::string>{"update tblPlayer  | name_last: Berg -> Bergh",
                                                     "insert tblPlayer "}));
    }
    const THistoryList entries = m_store.GetHistory(TSubject::Player, playerId);
    // back() is the oldest entry, the bulk insert, and it still names the editor and carries a
    // full stamp.
    EXPECT_EQ(entries.back().changed_by, Editor());
    EXPECT_EQ(entries.back().changed_at.size(), 20);
}

TEST_P(HistoryTest, RetentionRemovesExactlyTheOldEntries) {
    // The insert and four renames make the five entries read back below.
    const int id = m_store.AddPlayer(NewPlayer("Old", "Timer"));
    for (const char* name : {"A", "B", "C", "D"}) {
        TPlayerInfo player;
        m_store.GetPlayer(id, player);
        player.address_city = "1";
        player.address_country = "1";
        player.name_first = name;
        m_store.UpdatePlayer(id, player);
    }
    const int gone = m_store.AddPlayer(NewPlayer("Long", "Gone"));
    m_store.DeletePlayer(gone);
    const int recent = m_store.AddPlayer(NewPlayer("Just", "Gone"));
    m_store.DeletePlayer(recent);
    // Newest first, so deleted[1] is Long Gone, the older deletion; its trash folder is made so
    // that its removal can be checked.
    const TDeletedList deleted = m_store.GetRecentlyDeleted();
    ASSERT_EQ(deleted.size(), 2u);
    const QString oldFolder = TDataBaseDataModule::TrashFolder() + QString::number(deleted[1].trashid);
    QDir().mkpath(oldFolder);

    // Dated around the limit of 730 days: one second over it goes, one second inside stays.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto stamp = [&](qint64 seconds) {
        return now.addDays(-730).addSecs(seconds).toString("yyyy-MM-ddTHH:mm:ssZ");
    };
    // The player's insert is put 400 days past the limit.
    Raw(QString("UPDATE tblHistory SET changed_at = '%1' WHERE table_name = 'tblPlayer' AND "
                "record_id = %2 AND action = 'insert'")
            .arg(stamp(-3600 * 24 * 400))
            .arg(id));
    // The lowest update id is the rename to A, put one minute past the limit.
    Raw(QString("UPDATE tblHistory SET changed_at = '%1' WHERE historyid = (SELECT min(historyid) "
                "FROM tblHistory WHERE action = 'update')")
            .arg(stamp(-60)));
    // The highest update id is the rename to D, put one minute inside the limit.
    Raw(QString("UPDATE tblHistory SET changed_at = '%1' WHERE historyid = (SELECT max(historyid) "
                "FROM tblHistory WHERE action = 'update')")
            .arg(stamp(60)));
    // The older deletion's trash row is put one minute past the limit.
    Raw(QString("UPDATE tblTrash SET deleted_at = '%1' WHERE trashid = %2")
            .arg(stamp(-60))
            .arg(deleted[1].trashid));
    const std::vector<std::string> before = Describe(m_store.GetHistory(TSubject::Player, id));
    ASSERT_EQ(before.size(), 5u);

    // At start-up, in the background, with its own connection.
    m_store.StartHistoryRetention(730);
    EXPECT_EQ(m_store.WaitForHistoryRetention(), 2);
    const std::vector<std::string> after = Describe(m_store.GetHistory(TSubject::Player, id));
    // The two entries past the limit go, so the three kept are the renames to D, C and B.
    EXPECT_EQ(after, std::vector<std::string>(before.begin(), before.begin() + 3));
    const TDeletedList left = m_store.GetRecentlyDeleted();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, "Just Gone");
    // The removed deletion's trash folder goes with its row.
    EXPECT_FALSE(QFileInfo::exists(oldFolder));
    // No field rows are left whose entry was removed.
    EXPECT_EQ(Count("SELECT count(*) FROM tblHistoryField WHERE historyid NOT IN (SELECT "
                    "historyid FROM tblHistory)"),
              0);
    // Run again, nothing more goes.
    EXPECT_EQ(m_store.RemoveHistoryBefore(now.addDays(-730)), 0);
}

TEST_P(HistoryTest, DeleteThenRestoreGivesBackIdenticalRowsAndFiles) {
    TTeamInfo team;
    team.teamname = "Lions";
    const int lions = m_store.AddTeam(team);
    team.teamname = "Tigers";
    const int tigers = m_store.AddTeam(team);
    TPlayerInfo player = NewPlayer("Eva", "Berg");
    player.default_teamid = lions;
    player.default_phonenumber = "555 1234";
    player.default_emailaddress = "eva@example.org";
    player.name_nick = QString(); // stored as an empty text
    const int id = m_store.AddPlayer(player);
    m_store.AddPlayerToTeam(lions, id);
    m_store.AddPlayerToTeam(tigers, id);
    m_store.AddOwnedContact(NewContact("555 1234"), id, TContactStore::PlayerOwner);
    m_store.AddOwnedContact(NewContact("eva@example.org", "3"), id, TContactStore::PlayerOwner);
    // The explicit length of 12 keeps the bytes after the embedded zero, where the char-pointer
    // constructor alone would stop.
    const QByteArray bytes("\xff\xd8\x00picture\x01\x02", 12);
    AddPictureFile(id, "KIVThumbnail_P000000001", bytes);
    // The second picture has one more byte, so the two picture rows and files differ.
    AddPictureFile(id, "KIVThumbnail_P000000001_(1)", bytes + "2");
    const QString big = Root() + "Pictures/KIVThumbnail_P000000001_big.jpg";

    const auto snapshot = [&](int playerId) {
        const QString p = QString::number(playerId);
        std::vector<std::string> all;
        for (const auto& [table, where] : std::vector<std::pair<QString, QString>>{
                 {"tblPlayer", "playerid = " + p},
                 {"tblPlayer_x_Team", "playerid = " + p},
                 {"tblPlayer_x_Contact", "playerid = " + p},
                 {"tblContact", "contactid IN (SELECT contactid FROM tblPlayer_x_Contact WHERE "
                                "playerid = " + p + ")"},
                 {"tblPlayer_x_Picture", "playerid = " + p},
                 {"tblPictures", "pictureid IN (SELECT pictureid FROM tblPlayer_x_Picture WHERE "
                                 "playerid = " + p + ")"}}) {
            all.push_back(table.toStdString());
            for (const std::string& row : Rows(table, where))
                all.push_back(row);
        }
        return all;
    };
    const std::vector<std::string> before = snapshot(id);
    // Six table names plus the player row and two rows each for team links, contact links,
    // contacts, picture links and pictures: 6 + 1 + 10 = 17.
    ASSERT_EQ(before.size(), 6u + 1 + 2 + 2 + 2 + 2 + 2);

    m_store.DeletePlayer(id);
    // Only the six table names remain.
    EXPECT_EQ(snapshot(id).size(), 6u) << "nothing of him is left";
    // The player's contacts are gone from tblContact too, not only their links.
    EXPECT_EQ(Count("SELECT count(*) FROM tblContact"), 0);
    EXPECT_FALSE(QFileInfo::exists(big));
    const TDeletedList deleted = m_store.GetRecentlyDeleted();
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].kind, "player");
    EXPECT_EQ(deleted[0].name, "Eva Berg");
    EXPECT_EQ(deleted[0].deleted_by, Editor());
    // The big picture file moves from Pictures into the trash folder named by the trash id.
    EXPECT_TRUE(QFileInfo::exists(TDataBaseDataModule::TrashFolder() +
                                  QString::number(deleted[0].trashid) +
                                  "/KIVThumbnail_P000000001_big.jpg"));

    EXPECT_EQ(m_store.RestoreDeleted(deleted[0].trashid), id);
    EXPECT_EQ(snapshot(id), before);
    // The file is back with the same bytes, including the "big" suffix AddPictureFile wrote.
    EXPECT_EQ(ReadFile(big), bytes + "big");
    EXPECT_TRUE(m_store.GetRecentlyDeleted().empty());
    const THistoryList history = m_store.GetHistory(TSubject::Player, id);
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history[0].action, "restore");
    EXPECT_EQ(history[0].changed_by, Editor());

    // Deleted again while another player took his id: he comes back under a new one, and
    // his rows follow it.
    m_store.DeletePlayer(id);
    // A raw insert takes the freed id while the player is in the trash.
    Raw(QString("INSERT INTO tblPlayer (playerid, name_first, name_last, address_city, "
                "address_country) VALUES (%1, 'Other', 'One', 1, 1)")
            .arg(id));
    const int moved = m_store.RestoreDeleted(m_store.GetRecentlyDeleted()[0].trashid);
    EXPECT_NE(moved, id);
    std::vector<std::string> expected = before;
    std::vector<std::string> now = snapshot(moved);
    ASSERT_EQ(now.size(), expected.size());
    // Rewrites the old id in the expected rows, both where "playerid=qlonglong:<id> " is followed
    // by a space and where a playerid of any type ends a row. With id 1 and moved 2,
    // "playerid=qlonglong:1 " becomes "playerid=qlonglong:2 ".
    for (std::string& row : expected) {
        const QString text = QString::fromStdString(row);
        row = QString(text)
                  .replace(QString("playerid=qlonglong:%1 ").arg(id),
                           QString("playerid=qlonglong:%1 ").arg(moved))
                  .replace(QRegularExpression(QString("playerid=(\\w+):%1$").arg(id)),
                           QString("playerid=\\1:%1").arg(moved))
                  .toStdString();
    }
    EXPECT_EQ(now, expected);
}

TEST_P(HistoryTest, ATeamComesBackWithItsContactsAndMembers) {
    TTeamInfo team;
    team.teamname = "Lions";
    team.teamsubname = "U12";
    team.color_shirtfront = "clRed";
    const int lions = m_store.AddTeam(team);
    const int eva = m_store.AddPlayer(NewPlayer("Eva", "Berg"));
    const int ola = m_store.AddPlayer(NewPlayer("Ola", "Berg"));
    m_store.AddPlayerToTeam(lions, eva);
    m_store.AddPlayerToTeam(lions, ola);
    m_store.AddOwnedContact(NewContact("lions@example.org"), lions, TContactStore::TeamOwner);
    const auto snapshot = [&] {
        std::vector<std::string> all = Rows("tblTeam", "teamid = " + QString::number(lions));
        for (const char* table : {"tblPlayer_x_Team", "tblTeam_x_Contact"})
            for (const std::string& row : Rows(table, "teamid = " + QString::number(lions)))
                all.push_back(row);
        // Every contact in the table, since the team's contact is the only one.
        for (const std::string& row : Rows("tblContact", "1 = 1"))
            all.push_back(row);
        return all;
    };
    const std::vector<std::string> before = snapshot();
    // The team row, two member links, the contact link and the contact.
    ASSERT_EQ(before.size(), 5u);
    m_store.DeleteTeam(lions);
    // Deleting the team removes its member links and its contact as well.
    EXPECT_TRUE(snapshot().empty());
    const TDeletedList deleted = m_store.GetRecentlyDeleted();
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].kind, "team");
    // The team's name and subname, joined by a space.
    EXPECT_EQ(deleted[0].name, "Lions U12");
    EXPECT_EQ(m_store.RestoreDeleted(deleted[0].trashid), lions);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(m_store.GetHistory(TSubject::Team, lions)[0].action, "restore");
}

TEST_P(HistoryTest, EraseLeavesNoTraceOfTheMember) {
    const QString name = "Zebulon";
    const QString email = "zebulon.quixby@example.org";
    const QString phone = "555 0199 77";
    TTeamInfo team;
    team.teamname = "Lions";
    const int lions = m_store.AddTeam(team);
    TPlayerInfo player = NewPlayer(name, "Quixby");
    player.default_emailaddress = email;
    player.default_phonenumber = phone;
    const int id = m_store.AddPlayer(player);
    m_store.AddPlayerToTeam(lions, id);
    const int contact = m_store.AddOwnedContact(NewContact(phone), id, TContactStore::PlayerOwner);
    m_store.AddOwnedContact(NewContact(email, "3"), id, TContactStore::PlayerOwner);
    m_store.UpdateContact(contact, NewContact(phone + " 1"));
    m_store.DeletePlayerContact(id, contact);
    AddPictureFile(id, "KIVThumbnail_" + name, QByteArray("jpeg bytes of ") + name.toUtf8());
    // Once deleted and restored, once deleted again: the trash and the history hold him.
    m_store.DeletePlayer(id);
    m_store.RestoreDeleted(m_store.GetRecentlyDeleted()[0].trashid);
    // A player kept so the test can show that other players' history survives the erase.
    const int other = m_store.AddPlayer(NewPlayer("Kept", "Player"));
    m_store.DeletePlayer(id);

    const QStringList secrets = {name, email, phone};
    const auto traces = [&] {
        QStringList found;
        // On a file the database itself is scanned along with every file under Root(); on a server
        // only the folder is scanned.
        QStringList files{m_path};
        if (OnServer())
            files.clear();
        QDirIterator folder(Root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (folder.hasNext())
            files << folder.next();
        for (const QString& file : files) {
            const QByteArray content = ReadFile(file);
            for (const QString& secret : secrets)
                if (content.contains(secret.toUtf8()))
                    found << file + ": " + secret;
        }
        return found;
    };
    const QStringList before = traces();

    m_store.ErasePlayer(id);

    EXPECT_FALSE(m_store.PlayerExists(id));
    EXPECT_TRUE(m_store.GetRecentlyDeleted().empty());
    EXPECT_TRUE(m_store.GetHistory(TSubject::Player, id).empty());
    EXPECT_FALSE(m_store.GetHistory(TSubject::Player, other).empty());
    const auto engine = Connection();
    {
        TDatabaseQuery erased(*engine, "SELECT changed_by, changed_at, label, owner_kind, "
                                       "record_id FROM tblHistory WHERE action = 'erase'");
        // Exactly one erase line, with editor and stamp, a fixed label, empty owner_kind and a
        // null record_id, so it names neither the member nor his row.
        ASSERT_TRUE(erased.Next());
        EXPECT_EQ(erased.Text(0), Editor());
        EXPECT_FALSE(erased.Text(1).isEmpty());
        EXPECT_EQ(erased.Text(2), "a member was erased");
        EXPECT_EQ(erased.Text(3), "");
        EXPECT_TRUE(erased.Variant(4).isNull());
        EXPECT_FALSE(erased.Next());
    }
    if (OnServer()) {
        // Every table's rows as text.
        QStringList tables;
        {
            TDatabaseQuery query(*engine, "SELECT table_name FROM information_schema.tables "
                                          "WHERE table_schema = current_schema() ORDER BY 1");
            while (query.Next())
                tables << query.Text(0);
        }
        for (const QString& table : tables)
            for (const QString& secret : secrets) {
                // Each whole row is cast to text and searched for the name, email or phone, in
                // every table of the current schema.
                TDatabaseQuery query(*engine,
                                     QString("SELECT count(*) FROM %1 t WHERE t::text LIKE ?")
                                         .arg(table),
                                     {"%" + secret + "%"});
                ASSERT_TRUE(query.Next());
                EXPECT_EQ(query.Int(0), 0) << table.toStdString() << " " << secret.toStdString();
            }
    }
    // The data folder (and on a file the database itself), byte by byte: before the erase
    // they held him (the scan finds what it looks for), after it nothing does.
    EXPECT_EQ(traces(), QStringList());
    // Shows that the scan finds him while he is there, so the empty result after the erase is
    // meaningful.
    EXPECT_FALSE(before.isEmpty());
}

TEST_P(HistoryTest, OldDatabasesGainTheHistoryWhenOpenedForWriting) {
    // A database from before the history: no tables, no triggers.
    {
        const auto engine = Connection();
        // Drops every history table; triggers are dropped by name on tblPlayer and tblContact on a
        // server, and through DropTriggers on a file.
        for (const QString& table : THistorySchema::TableNames())
            engine->Execute("DROP TABLE " + table);
        if (OnServer()) {
            for (const char* table : {"tblPlayer", "tblContact"})
                engine->Execute(QString("DROP TRIGGER palvane_history ON %1").arg(table));
        } else {
            THistorySchema::DropTriggers(*engine);
        }
    }
    // A new store on the same path, opened after the drops, must install the history again.
    TDataBaseDataModule store;
    store.OpenDatabaseFile(m_path);
    ASSERT_TRUE(store.HasHistory());
    const int id = store.AddPlayer(NewPlayer("New", "Comer"));
    // One line, the new player's insert.
    EXPECT_EQ(store.GetHistory(TSubject::Player, id).size(), 1u);
}

INSTANTIATE_ON_BOTH_BACKENDS(HistoryTest);
