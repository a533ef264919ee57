/*
 * Makes and changes the files the tests work on, reaching SQLite files directly through the
 * sqlite3 C API rather than through the program. Each copy of the shipped template lands in a
 * fresh folder from TestEnvironment::NewFolder, so copies with the same name never collide.
 * TemplateWithClub adds one club row that the damaged, renamed and crashed variants then spoil in
 * their own ways.
 */
#include "support/TestFiles.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

void Copy(const QString& source, const QString& target) {
    ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString();
    // Staged files may be read-only; the tests change their copies.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

namespace TestFiles {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
    Write(path, bytes);
    return path;
}

QString CopyOfShipped(const QString& name, const QString& as) {
    const QString path = TestEnvironment::NewFolder("db") + "/" + as;
    Copy(TestEnvironment::ShareDir() + "Data/" + name, path);
    return path;
}

bool RunSql(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    // sqlite3_close and sqlite3_free accept null, so the cleanup below runs on every path,
    // including a failed open.
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK;
    char* error = nullptr;
    if (ok && sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << (error ? error : "");
        ok = false;
    }
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

namespace {

QString TemplateWithClub(const QString& as) {
    const QString path = CopyOfShipped("KIVDB.dat", as);
    RunSql(path, "INSERT INTO tblClub (clubid, name_official, founded_year) "
                 "VALUES (1, 'Before', 1920)");
    return path;
}

int ReadInt(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    // -1 comes back when the open, the preparation or the step fails, or when the query returns no
    // rows; only the first column of the first row is read.
    int value = -1;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

} // namespace

QString DamagedDatabase(const QString& as) {
    const QString path = TemplateWithClub(as);
    const int pageSize = ReadInt(path, "PRAGMA page_size");
    const int page = ReadInt(path, "SELECT rootpage FROM sqlite_master WHERE name = 'tblClub'");
    // Page 1 holds the file header and the schema table, so overwriting it would stop the file
    // from opening at all; the club's own page must lie beyond it.
    EXPECT_GT(page, 1);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1: with a page size of 4096 and root page 3, the 4096 bytes from
    // offset 8192 become 0xff.
    file.seek(qint64(page - 1) * pageSize);
    file.write(QByteArray(pageSize, '\xff'));
    return path;
}

void AddManyPlayers(const QString& database, int count, int teamId) {
    // The recursive CTE yields i = 1 to count; for i = 123 the row is First123 Last123, born
    // 1983-04-12, number 23. Because the base row is always produced, a count below 1 still adds
    // one player.
    RunSql(database,
           QStringLiteral(
               "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
               "i < %1) INSERT INTO tblPlayer (name_first, name_middle, name_last, name_nick, "
               "age_year, age_month, age_day, address_street, address_zipcode, address_state, "
               "address_city, address_country, player_position, player_number, gender, "
               "currentlyactive, default_teamid, default_phonenumber, default_emailaddress, "
               "default_cellularphone, default_picture, timecreated) SELECT 'First' || i, '', "
               "'Last' || i, '', 1960 + i % 50, 1 + i % 12, 1 + i % 28, 'Street ' || i, '', "
               "'', 1, 1, 0, i % 100, 0, 1, %2, '', '', '', '', 45000 + i / 100000.0 FROM n; "
               "COMMIT;")
               .arg(count)
               .arg(teamId)
               .toUtf8()
               .constData());
}

QString DatabaseWithRenamedColumn(const QString& as) {
    const QString path = TemplateWithClub(as);
    RunSql(path, "ALTER TABLE tblClub RENAME COLUMN name_official TO official_name");
    return path;
}

QString DatabaseWithHotJournal(const QString& as) {
    // The original lives in a folder of its own, apart from the copy.
    const QString original = TemplateWithClub("Original.kiv");
    const QString path = TestEnvironment::NewFolder("crashed") + "/" + as;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(original).constData(), &db), SQLITE_OK);
    // A cache of a few pages makes SQLite write the change into the file before it
    // commits, after the journal is safely on disk: as a crash then finds them.
    const char* change = "PRAGMA cache_size = 2; BEGIN; UPDATE tblClub SET name_official = "
                         "'After'; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM "
                         "n WHERE i < 300) INSERT INTO tblPictures (pictureid, picture) SELECT "
                         "i, zeroblob(3000) FROM n;";
    EXPECT_EQ(sqlite3_exec(db, change, nullptr, nullptr, nullptr), SQLITE_OK);
    // Both files are copied while the transaction is still open, so the copy holds the spilled
    // change and a hot journal; the ROLLBACK that follows restores only the original.
    Copy(original, path);
    Copy(original + "-journal", path + "-journal");
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

} // namespace TestFiles
