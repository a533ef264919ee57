/*
 * Exercises TSqliteEngine against real SQLite files: opening, failing to open, running statements
 * with bound values, appending rows, reusing prepared statements, and closing and reopening. Each
 * test gets a new folder and an empty file, which SQLite treats as an empty database, opened by
 * the fixture's engine with the single table tblThing. Every failure is expected as an
 * EPalvaneError whose class name is EDatabaseError and whose message contains a given part, often
 * the text SQLite itself reports.
 */
#include "platform/SqliteEngine.h"
#include "platform/DatabaseQuery.h"
#include "platform/DatabaseTransaction.h"
#include "platform/PalvaneError.h"
#include "platform/SqlDialect.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A fresh SQLite file with one table, opened by a fresh engine.
class DatabaseEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file name holds a space, an apostrophe and the characters ?, # and %, so opening
        // succeeds only when the path is taken exactly as given.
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

    // Reads the count by its alias n. Next must succeed because an aggregate without GROUP BY
    // always yields one row.
    int Count() {
        TDatabaseQuery query(m_engine, "SELECT count(*) AS n FROM tblThing");
        EXPECT_TRUE(query.Next());
        return query.Int("n");
    }

    QString m_path;
    TSqliteEngine m_engine;
};

// FAIL records the failure and returns from this function, so the catch block runs only for a
// thrown EPalvaneError; an exception of any other type is not caught here.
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
    // With ids 4 and 9 present, the next id is 9 + 1 = 10, not the row count plus one, which would
    // give 3.
    EXPECT_EQ(next(), 10);
    // A semicolon, a parenthesis followed by a comment marker, and an empty name are each refused
    // with a message containing "Invalid".
    for (const auto& [table, column] : {std::pair<QString, QString>{"tblThing; DROP", "id"},
                                        {"tblThing", "id) FROM x --"},
                                        {"", "id"}})
        ExpectDatabaseError([&] { m_engine.Dialect().NextId(table, column); }, "Invalid");
}

TEST_F(DatabaseEngineTest, MissingFileFailsAndIsNotCreated) {
    const QString missing = TestEnvironment::NewFolder("engine") + "/missing.kiv";
    TSqliteEngine engine;
    ExpectDatabaseError([&] { engine.Open(missing); }, "unable to open");
    // Opening must not create the missing file, as a plain SQLite open would. A failed open also
    // leaves the engine closed, so a later statement reports that there is no database.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(engine.IsOpen());
    ExpectDatabaseError([&] { engine.Execute("SELECT 1"); }, "no database");
}

TEST_F(DatabaseEngineTest, FileThatIsNoDatabaseFails) {
    const QString path = TestEnvironment::NewFolder("engine") + "/text.kiv";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of text give SQLite no database header to recognise, so opening reports that the
    // file is not a database.
    file.write(QByteArray(4096, 'x'));
    file.close();
    TSqliteEngine engine;
    ExpectDatabaseError([&] { engine.Open(path); }, "not a database");
    EXPECT_FALSE(engine.IsOpen());
}

TEST_F(DatabaseEngineTest, FailuresCarryTheEnginesMessage) {
    ExpectDatabaseError([&] { m_engine.Execute("SELECT * FROM tblMissing"); },
                        "no such table: tblMissing");
    ExpectDatabaseError([&] { TDatabaseQuery query(m_engine, "SELECT nothere FROM tblThing"); },
                        "no such column: nothere");
    TDatabaseQuery query(m_engine, "SELECT id FROM tblThing");
    // The query selects only id, so asking for column "name" fails, and the message names the
    // missing column.
    ExpectDatabaseError([&] { query.Text("name"); }, "name");
}

TEST_F(DatabaseEngineTest, AppendRowStoresBytesAndRefusesOddNames) {
    m_engine.Execute("CREATE TABLE tblBlob (id INTEGER PRIMARY KEY AUTOINCREMENT, data BLOB)");
    // The explicit size keeps the leading zero byte, which a plain C-string constructor would stop
    // at, so the blob starts with 0x00.
    const QByteArray bytes("\x00\x01\xff picture", 12);
    m_engine.AppendRow("tblBlob", {{"data", bytes}});
    // The first row of an AUTOINCREMENT table gets id 1.
    EXPECT_EQ(m_engine.LastInsertId(), 1);
    TDatabaseQuery query(m_engine, "SELECT data FROM tblBlob");
    ASSERT_TRUE(query.Next());
    EXPECT_EQ(query.Text(0).isEmpty(), false);
    ExpectDatabaseError(
        [&] {
            // The name is refused before any SQL is built, so tblThing is not dropped.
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
    // "delete" is SQLite's rollback-journal mode, as opposed to "wal". The close and reopen that
    // follow show that the inserted row survived.
    EXPECT_EQ(mode.Text(0), "delete");
    m_engine.Execute("INSERT INTO tblThing (id) VALUES (1)");
    m_engine.Close();
    EXPECT_FALSE(m_engine.IsOpen());
    m_engine.Open(m_path);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(m_engine.FilePath(), m_path);
}

// Execute keeps its statements prepared. Each run starts afresh: no value of the last run
// is left, a failure spoils nothing, a kept statement holds no lock that would stop a
// change of its table and fits the changed table, and a newly opened file gets its own.
TEST_F(DatabaseEngineTest, KeptStatementsStartAfreshEveryRun) {
    // The same statement text is used in every Execute below, so each call meets the kept prepared
    // statement.
    const QString insert = "INSERT INTO tblThing (id, name) VALUES (?, ?)";
    m_engine.Execute(insert, {1, "one"});
    // Id 1 already exists. The failure must not leave bound values or an unfinished step behind
    // for the next run.
    ExpectDatabaseError([&] { m_engine.Execute(insert, {1, "again"}); },
                        "UNIQUE constraint failed");
    // One value for two placeholders is refused, rather than reusing the "again" left from the
    // failed run.
    ExpectDatabaseError([&] { m_engine.Execute(insert, {3}); }, "Parameter count mismatch");
    // A null QVariant binds SQL NULL, shown below as "null" through Variant(1).isNull().
    m_engine.Execute(insert, {2, QVariant()});
    EXPECT_EQ(m_engine.ChangedRows(), 1);
    EXPECT_EQ(m_engine.LastInsertId(), 2);
    const auto rows = [&] {
        QStringList texts;
        TDatabaseQuery query(m_engine, "SELECT id, name FROM tblThing ORDER BY id");
        while (query.Next())
            texts << query.Text(0) + ":" + (query.Variant(1).isNull() ? "null" : query.Text(1));
        return texts.join(' ');
    };
    EXPECT_EQ(rows(), "1:one 2:null");

    // Dropping a table that a kept statement refers to works only if that statement holds no lock.
    // The new table puts the columns in another order and adds extra.
    m_engine.Execute("DROP TABLE tblThing");
    m_engine.Execute("CREATE TABLE tblThing (name TEXT, extra TEXT DEFAULT 'x', id INTEGER "
                     "PRIMARY KEY)");
    // The kept INSERT names its columns, so it still fills id and name, and extra takes its
    // default 'x'.
    m_engine.Execute(insert, {5, "five"});
    {
        TDatabaseQuery query(m_engine, "SELECT id, name, extra FROM tblThing");
        ASSERT_TRUE(query.Next());
        EXPECT_EQ(query.Int(0), 5);
        EXPECT_EQ(query.Text(1), "five");
        EXPECT_EQ(query.Text(2), "x");
    }

    const QString other = TestEnvironment::NewFolder("engine") + "/other.kiv";
    CreateFile(other);
    m_engine.Close();
    m_engine.Open(other);
    // The other file has no tblThing, so this error shows that statements prepared on the first
    // file were not carried over.
    ExpectDatabaseError([&] { m_engine.Execute(insert, {6, "six"}); }, "no such table");
    m_engine.Execute("CREATE TABLE tblThing (id INTEGER PRIMARY KEY, name TEXT)");
    m_engine.Execute(insert, {6, "six"});
    EXPECT_EQ(rows(), "6:six");
    m_engine.Close();
    m_engine.Open(m_path);
    // Back on the first file, the recreated table still holds only row 5.
    EXPECT_EQ(rows(), "5:five");
}

// One statement per run, however many texts a program runs: a text holding two is refused
// whole, and statements beyond the kept ones still run.
TEST_F(DatabaseEngineTest, ExecuteRunsOneStatementAtATime) {
    // Two statements in one text are refused whole. The count of 0 that follows shows the INSERT
    // before the semicolon did not run either.
    ExpectDatabaseError(
        [&] { m_engine.Execute("INSERT INTO tblThing (id) VALUES (1); DROP TABLE tblThing"); },
        "multiple statements");
    EXPECT_EQ(Count(), 0);
    TDatabaseTransaction transaction(m_engine);
    // Two rounds of 200 inserts give 400 different statement texts, so many of them run beyond the
    // kept statements. The transaction gives all of them one commit.
    for (int round = 0; round < 2; ++round)
        for (int size = 1; size <= 200; ++size)
            m_engine.Execute("INSERT INTO tblThing (size) VALUES (" + QString::number(size) + ")");
    transaction.Commit();
    TDatabaseQuery query(m_engine, "SELECT sum(size) FROM tblThing");
    ASSERT_TRUE(query.Next());
    // The sizes 1 to 200 sum to 200 * 201 / 2 = 20100 per round, so two rounds give 40200.
    EXPECT_EQ(query.Int(0), 2 * 20100);
}

} // namespace
