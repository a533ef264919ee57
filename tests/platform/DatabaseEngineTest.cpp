#include "platform/SqliteEngine.h"
#include "platform/DatabaseQuery.h"
#include "platform/DatabaseTransaction.h"
#include "platform/PalvaneError.h"
#include "platform/SqlDialect.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A fresh SQLite file with one table, opened by a fresh engine.
class DatabaseEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = TestEnvironment::NewFolder("engine") + "/test db's ?#%.kiv";
        CreateFile(m_path);
        m_engine.Open(m_path);
        m_engine.Execute("CREATE TABLE tblThing (id INTEGER PRIMARY KEY, name TEXT, size INTEGER, "
                         "stamp TEXT)");
    }

    static void CreateFile(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)); // an empty file is an empty database
    }

    int Count() {
        TDatabaseQuery query(m_engine, "SELECT count(*) AS n FROM tblThing");
        EXPECT_TRUE(query.Next());
        return query.Int("n");
    }

    QString m_path;
    TSqliteEngine m_engine;
};

void ExpectDatabaseError(const std::function<void()>& action, const QString& messagePart) {
    try {
        action();
        FAIL() << "no error";
    } catch (const EPalvaneError& error) {
        EXPECT_EQ(error.ClassName(), "EDatabaseError");
        EXPECT_TRUE(error.Message().contains(messagePart, Qt::CaseInsensitive))
            << error.Message().toStdString();
    }
}

// The engine's dialect gives the next id: 1 for an empty table, else the highest plus
// one; anything but a plain name is refused before a statement is made.
TEST_F(DatabaseEngineTest, DialectsNextIdIsTheHighestPlusOne) {
    const auto next = [&] {
        TDatabaseQuery query(m_engine, m_engine.Dialect().NextId("tblThing", "id"));
        EXPECT_TRUE(query.Next());
        return query.Int(0);
    };
    EXPECT_EQ(next(), 1);
    m_engine.Execute("INSERT INTO tblThing (id) VALUES (4), (9)");
    EXPECT_EQ(next(), 10);
    for (const auto& [table, column] : {std::pair<QString, QString>{"tblThing; DROP", "id"},
                                        {"tblThing", "id) FROM x --"},
                                        {"", "id"}})
        ExpectDatabaseError([&] { m_engine.Dialect().NextId(table, column); }, "Invalid");
}

TEST_F(DatabaseEngineTest, MissingFileFailsAndIsNotCreated) {
    const QString missing = TestEnvironment::NewFolder("engine") + "/missing.kiv";
    TSqliteEngine engine;
    ExpectDatabaseError([&] { engine.Open(missing); }, "unable to open");
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(engine.IsOpen());
    ExpectDatabaseError([&] { engine.Execute("SELECT 1"); }, "no database");
}

TEST_F(DatabaseEngineTest, FileThatIsNoDatabaseFails) {
    const QString path = TestEnvironment::NewFolder("engine") + "/text.kiv";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    TSqliteEngine engine;
    ExpectDatabaseError([&] { engine.Open(path); }, "not a database");
    EXPECT_FALSE(engine.IsOpen());
}

TEST_F(DatabaseEngineTest, BoundTextsAreStoredUnchangedAndChangeNoStatement) {
    const QStringList names = {"O'Brien", "'; DROP TABLE tblThing; --", "Åsa Øberg-Łukasz",
                               "a ? b %s %d", ""};
    for (const QString& name : names)
        m_engine.Execute("INSERT INTO tblThing (name) VALUES (?)", {name});
    TDatabaseQuery query(m_engine, "SELECT name FROM tblThing ORDER BY id");
    QStringList read;
    while (query.Next())
        read << query.Text(0);
    EXPECT_EQ(read, names);
}

TEST_F(DatabaseEngineTest, NullTextIsStoredAsEmptyText) {
    m_engine.Execute("INSERT INTO tblThing (name) VALUES (?)", {QString()});
    TDatabaseQuery query(m_engine, "SELECT count(*) FROM tblThing WHERE name = ''");
    ASSERT_TRUE(query.Next());
    EXPECT_EQ(query.Int(0), 1);
}

// A lone surrogate is stored as U+FFFD, through statements and through AppendRow, and a
// read with the same text finds it; pairs stay as they are.
TEST_F(DatabaseEngineTest, LoneSurrogatesAreStoredAsReplacementCharacters) {
    const QChar high(0xD83D), low(0xDE00);
    const QChar fffd = QChar::ReplacementCharacter;
    const struct {
        QString written, stored;
    } cases[] = {
        {QString("a") + high + "b", QString("a") + fffd + "b"},
        {QString("a") + low, QString("a") + fffd},
        {QString(high), QString(fffd)},
        {QString(low) + high, QString(fffd) + fffd},
        {QString("x") + high + low + "y", QString("x") + high + low + "y"},
    };
    for (const auto& c : cases) {
        m_engine.Execute("DELETE FROM tblThing");
        m_engine.Execute("INSERT INTO tblThing (name) VALUES (?)", {c.written});
        m_engine.AppendRow("tblThing", {{"name", c.written}});
        TDatabaseQuery query(m_engine, "SELECT name FROM tblThing WHERE name = ?", {c.written});
        QStringList read;
        while (query.Next())
            read << query.Text(0);
        EXPECT_EQ(read, QStringList({c.stored, c.stored})) << c.stored.toStdString();
    }
}

TEST_F(DatabaseEngineTest, ReadsByPositionAndByNameWithNullsAsEmpty) {
    m_engine.Execute("INSERT INTO tblThing (id, name, size, stamp) VALUES (5, 'x', 12, '3.0')");
    m_engine.Execute("INSERT INTO tblThing (id) VALUES (6)");
    TDatabaseQuery query(
        m_engine, "SELECT t.id, t.name AS label, size, stamp FROM tblThing AS t ORDER BY id");
    ASSERT_TRUE(query.Next());
    EXPECT_EQ(query.Int(0), 5);
    EXPECT_EQ(query.Text("LABEL"), "x");
    EXPECT_EQ(query.Int("size"), 12);
    EXPECT_EQ(query.Int("stamp"), 3); // a number is taken from whatever the column holds
    EXPECT_EQ(query.Text(2), "12");
    ASSERT_TRUE(query.Next());
    EXPECT_EQ(query.Text("label"), "");
    EXPECT_EQ(query.Int("size"), 0);
    EXPECT_FALSE(query.DateTime("stamp").isValid());
    EXPECT_FALSE(query.Next());
}

TEST_F(DatabaseEngineTest, MaxOfEmptyTableReadsAsZero) {
    TDatabaseQuery query(m_engine, "SELECT MAX(id) AS uniqueID FROM tblThing");
    ASSERT_TRUE(query.Next());
    EXPECT_EQ(query.Int("uniqueID"), 0);
}

TEST_F(DatabaseEngineTest, FailuresCarryTheEnginesMessage) {
    ExpectDatabaseError([&] { m_engine.Execute("SELECT * FROM tblMissing"); },
                        "no such table: tblMissing");
    ExpectDatabaseError([&] { TDatabaseQuery query(m_engine, "SELECT nothere FROM tblThing"); },
                        "no such column: nothere");
    TDatabaseQuery query(m_engine, "SELECT id FROM tblThing");
    ExpectDatabaseError([&] { query.Text("name"); }, "name");
}

TEST_F(DatabaseEngineTest, TransactionLeftWithoutCommitRollsBack) {
    try {
        TDatabaseTransaction transaction(m_engine);
        m_engine.Execute("INSERT INTO tblThing (id, name) VALUES (1, 'a')");
        m_engine.Execute("INSERT INTO tblThing (id, name) VALUES (1, 'duplicate')");
        transaction.Commit();
        FAIL() << "the duplicate key was accepted";
    } catch (const EPalvaneError&) {
    }
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(m_engine.InTransaction());

    {
        TDatabaseTransaction outer(m_engine);
        m_engine.Execute("INSERT INTO tblThing (id) VALUES (1)");
        {
            TDatabaseTransaction inner(m_engine); // joins the outer one
            m_engine.Execute("INSERT INTO tblThing (id) VALUES (2)");
            inner.Commit();
        }
        EXPECT_TRUE(m_engine.InTransaction());
        outer.Commit();
    }
    EXPECT_EQ(Count(), 2);
}

// A guard inside a running transaction takes a savepoint: a failed inner part is undone
// alone, even when the caller catches the error and the outer guard commits.
TEST_F(DatabaseEngineTest, InnerGuardLeftWithoutCommitUndoesOnlyItsOwnPart) {
    {
        TDatabaseTransaction outer(m_engine);
        m_engine.Execute("INSERT INTO tblThing (id) VALUES (1)");
        try {
            TDatabaseTransaction inner(m_engine);
            m_engine.Execute("INSERT INTO tblThing (id) VALUES (2)");
            m_engine.Execute("INSERT INTO tblThing (id) VALUES (1)"); // duplicate key
            inner.Commit();
            FAIL() << "the duplicate key was accepted";
        } catch (const EPalvaneError&) {
        }
        EXPECT_TRUE(m_engine.InTransaction());
        {
            TDatabaseTransaction kept(m_engine);
            m_engine.Execute("INSERT INTO tblThing (id) VALUES (3)");
            kept.Commit();
        }
        outer.Commit();
    }
    EXPECT_FALSE(m_engine.InTransaction());
    TDatabaseQuery query(m_engine, "SELECT group_concat(id) FROM (SELECT id FROM tblThing "
                                   "ORDER BY id)");
    ASSERT_TRUE(query.Next());
    EXPECT_EQ(query.Text(0), "1,3");

    // The outer guard left without Commit takes the committed inner parts with it.
    {
        TDatabaseTransaction outer(m_engine);
        TDatabaseTransaction inner(m_engine);
        m_engine.Execute("INSERT INTO tblThing (id) VALUES (4)");
        inner.Commit();
    }
    EXPECT_EQ(Count(), 2);
}

// A guard whose transaction ended with the connection never touches a later one.
TEST_F(DatabaseEngineTest, GuardOfAClosedConnectionLeavesTheNextTransactionAlone) {
    auto stale = std::make_unique<TDatabaseTransaction>(m_engine);
    m_engine.Execute("INSERT INTO tblThing (id) VALUES (1)");
    m_engine.Close(); // rolls back
    m_engine.Open(m_path);
    ExpectDatabaseError([&] { stale->Commit(); }, "ended before");
    TDatabaseTransaction current(m_engine);
    m_engine.Execute("INSERT INTO tblThing (id) VALUES (2)");
    stale.reset();
    EXPECT_TRUE(m_engine.InTransaction());
    current.Commit();
    EXPECT_EQ(Count(), 1);
    ExpectDatabaseError([&] { m_engine.BeginSavepoint(); }, "running transaction");
}

TEST_F(DatabaseEngineTest, AppendRowStoresBytesAndRefusesOddNames) {
    m_engine.Execute("CREATE TABLE tblBlob (id INTEGER PRIMARY KEY AUTOINCREMENT, data BLOB)");
    const QByteArray bytes("\x00\x01\xff picture", 12);
    m_engine.AppendRow("tblBlob", {{"data", bytes}});
    EXPECT_EQ(m_engine.LastInsertId(), 1);
    TDatabaseQuery query(m_engine, "SELECT data FROM tblBlob");
    ASSERT_TRUE(query.Next());
    EXPECT_EQ(query.Text(0).isEmpty(), false);
    ExpectDatabaseError(
        [&] {
            m_engine.AppendRow("tblBlob; DROP TABLE tblThing", {{"data", 1}});
        },
        "Invalid table name");
    ExpectDatabaseError(
        [&] {
            m_engine.AppendRow("tblBlob", {{"data) --", 1}});
        },
        "Invalid column name");
}

TEST_F(DatabaseEngineTest, UsesRollbackJournalAndReopens) {
    TDatabaseQuery mode(m_engine, "PRAGMA journal_mode");
    ASSERT_TRUE(mode.Next());
    EXPECT_EQ(mode.Text(0), "delete");
    m_engine.Execute("INSERT INTO tblThing (id) VALUES (1)");
    m_engine.Close();
    EXPECT_FALSE(m_engine.IsOpen());
    m_engine.Open(m_path);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(m_engine.FilePath(), m_path);
}

} // namespace

// A write that found no row tells so: a guarded update relies on the count.
TEST_F(DatabaseEngineTest, ChangedRowsCountsTheLastStatement) {
    m_engine.Execute("INSERT INTO tblThing (id) VALUES (1)");
    m_engine.Execute("INSERT INTO tblThing (id) VALUES (2)");
    EXPECT_EQ(m_engine.ChangedRows(), 1);
    m_engine.Execute("UPDATE tblThing SET id = id + 10");
    EXPECT_EQ(m_engine.ChangedRows(), 2);
    m_engine.Execute("UPDATE tblThing SET id = 0 WHERE id = ?", {99});
    EXPECT_EQ(m_engine.ChangedRows(), 0);
    m_engine.Execute("DELETE FROM tblThing WHERE id = ?", {11});
    EXPECT_EQ(m_engine.ChangedRows(), 1);
}
