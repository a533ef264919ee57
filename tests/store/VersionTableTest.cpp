/*
 * Checks what opening a database through TDataBaseDataModule writes into tblKIVVersion. A file
 * without the table, a file with only the 1.0.4 row, or a freshly shipped file ends up with two
 * rows: the 1.0.4 one and one for the running program's version. Reopening adds no rows. The table
 * is read back through a separate engine, so each check sees what is in the file.
 */
#include "StoreFixture.h"

#include "platform/DatabaseQuery.h"

#include <QDate>
#include <QLocale>

#include <Version.h>

namespace {

class VersionTableTest : public StoreTest {
protected:
    struct Row {
        QString version;
        QString build;
        QString installed;
    };

    // Opens its own engine on the file and joins the three version columns with dots, so 1, 0 and
    // 4 become "1.0.4". Ordering by versionid puts the earliest written row first.
    static QList<Row> Rows(const QString& path) {
        TSqliteEngine engine;
        engine.Open(path);
        TDatabaseQuery query(engine, "SELECT version_major, version_minor, version_release, "
                                     "version_build, date_installed FROM tblKIVVersion ORDER BY "
                                     "versionid");
        QList<Row> rows;
        while (query.Next())
            rows.append({query.Text(0) + "." + query.Text(1) + "." + query.Text(2), query.Text(3),
                         query.Text(4)});
        return rows;
    }

    // Builds the same dotted form that Rows gives, from the compiled-in version, so it matches the
    // row the program writes for itself.
    static QString Current() {
        return QString("%1.%2.%3")
            .arg(PalvaneVersion::Major)
            .arg(PalvaneVersion::Minor)
            .arg(PalvaneVersion::Release);
    }
};

TEST_F(VersionTableTest, DatabaseWithoutTheTableGetsBothRows) {
    const QString path = CopyOfShipped("KIVDB.dat");
    {
        TSqliteEngine engine;
        engine.Open(path);
        engine.Execute("DROP TABLE IF EXISTS tblKIVVersion");
    }
    TDataBaseDataModule store;
    store.OpenDatabaseFile(path);
    const QList<Row> rows = Rows(path);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].version, "1.0.4");
    EXPECT_EQ(rows[0].build, QString::number(PalvaneVersion::Build));
    EXPECT_FALSE(rows[0].installed.isEmpty());
    EXPECT_EQ(rows[1].version, Current());
    EXPECT_EQ(rows[1].build, QString::number(PalvaneVersion::Build));
    // The second row stores its install date as a number, unlike the first, so the date must parse
    // as a double.
    bool isNumber = false;
    rows[1].installed.toDouble(&isNumber);
    EXPECT_TRUE(isNumber) << rows[1].installed.toStdString();
    EXPECT_EQ(store.ReadDatabaseVersion(), 111);
    EXPECT_EQ(store.CountVersionRows(1, 0, 4), 1);

    // Opening again adds nothing.
    store.OpenDatabaseFile(path);
    EXPECT_EQ(Rows(path).size(), 2);
}

TEST_F(VersionTableTest, TableWithOnlyTheOldRowGetsTheCurrentOne) {
    const QString path = CopyOfShipped("KIVDB.dat");
    // A first open writes both rows. Deleting every row whose minor is not '0' then leaves only
    // the 1.0.4 row, as the size check confirms.
    TDataBaseDataModule{}.OpenDatabaseFile(path);
    {
        TSqliteEngine engine;
        engine.Open(path);
        engine.Execute("DELETE FROM tblKIVVersion WHERE version_minor <> '0'");
    }
    ASSERT_EQ(Rows(path).size(), 1);
    TDataBaseDataModule store;
    store.OpenDatabaseFile(path);
    ASSERT_EQ(Rows(path).size(), 2);
    EXPECT_EQ(Rows(path)[1].version, Current());
}

// The version rows tell when a file came into use: the shipped files carry none, and
// the program writes them, dated now, when it first opens a file (a new database, a
// copy of the template, too).
TEST_F(VersionTableTest, ShippedDatabasesGetTheirRowsWhenFirstOpened) {
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    for (const QString name : {"KIVDB.dat", "KIVDB.mdb", "Demo DB.kiv"}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = CopyOfShipped(name);
        // The shipped file must not contain the table name anywhere in its bytes.
        EXPECT_FALSE(TestFiles::ReadFile(path).contains("tblKIVVersion"));
        TDataBaseDataModule store;
        store.OpenDatabaseFile(path);
        const QList<Row> rows = Rows(path);
        ASSERT_EQ(rows.size(), 2);
        // The first row's date is today's date as text in the system's short format.
        EXPECT_TRUE(rows[0].installed.startsWith(today)) << rows[0].installed.toStdString();
        // The second row holds a day count from the epoch built on the next line, so it is
        // compared with today's count within a margin of one day before to two days after.
        const double stamp = rows[1].installed.toDouble();
        const double now = QDate(1899, 12, 30).daysTo(QDate::currentDate());
        EXPECT_GE(stamp, now - 1);
        EXPECT_LE(stamp, now + 2);
        EXPECT_EQ(store.ReadDatabaseVersion(), 111);
    }
}

TEST_F(VersionTableTest, EmptyTableReadsAsVersionZero) {
    const QString path = CopyOfShipped("KIVDB.dat");
    TDataBaseDataModule store;
    store.OpenDatabaseFile(path);
    {
        TSqliteEngine engine;
        engine.Open(path);
        engine.Execute("DELETE FROM tblKIVVersion");
    }
    EXPECT_EQ(store.ReadDatabaseVersion(), 0);
}

} // namespace
