#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// The prepared statements of one SQLite connection, kept by their text, so that a
// statement run again is not parsed again. A statement handed out is in its first state
// (reset, no values bound); the least recently used one goes when the cache is full.
// Every statement is finalised by Clear, which must run before the connection closes.
class TSqliteStatementCache {
public:
    explicit TSqliteStatementCache(int capacity = 64) : m_capacity(capacity) {}
    ~TSqliteStatementCache() { Clear(); }
    TSqliteStatementCache(const TSqliteStatementCache&) = delete;
    TSqliteStatementCache& operator=(const TSqliteStatementCache&) = delete;

    // The statement of the text on the connection; fails with SQLite's message, or when
    // the text holds no statement or more than one.
    sqlite3_stmt* Prepare(sqlite3* db, const QString& sql);
    // Puts a statement handed out by Prepare back in its first state.
    static void Release(sqlite3_stmt* statement);
    void Clear();
    int Size() const { return int(m_statements.size()); }

    // Binds as the Qt driver does: an invalid or null value is NULL, a null text is ''.
    static int Bind(sqlite3_stmt* statement, int place, const QVariant& value);
    // A text as Bind binds it (TDatabaseEngine::BindValue's rules).
    static int BindText(sqlite3_stmt* statement, int place, const QString& text);

private:
    struct TEntry {
        sqlite3_stmt* statement = nullptr;
        quint64 lastUse = 0;
    };
    void DropOldest();

    int m_capacity;
    quint64 m_uses = 0;
    QHash<QString, TEntry> m_statements;
};
