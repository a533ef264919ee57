/*
 * Finds the table's root page and the file's page size through SQLite, closes the connection, then
 * overwrites that whole page with 0xA5 bytes. Any failed step ends the function as a fatal
 * assertion.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <gtest/gtest.h>

// Overwrites the first page of the table's data with noise; the file still opens.
inline void DamageTable(const QString& path, const char* table) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql =
        QByteArray("SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                   "WHERE name = '") + table + "'";
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const qint64 page = sqlite3_column_int64(statement, 0);
    const qint64 size = sqlite3_column_int64(statement, 1);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Pages count from 1, so root page 3 with 4096-byte pages starts at offset 8192.
    ASSERT_TRUE(file.seek((page - 1) * size));
    ASSERT_EQ(file.write(QByteArray(int(size), char(0xA5))), size);
}
