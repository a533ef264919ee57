#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TDatabaseEngine;

// Copies the rows of a club database from one open database to another, a file or a
// server either way: every table of the program and the version rows, with their ids.
// Only the columns both sides have are copied, so a file from before a column was added
// still copies (the column takes its default). Values are bound, sent in batches of many
// rows; blobs stay bytes, NULLs stay NULL. The caller holds the transactions: the
// source's, so the rows are one consistent state, and the target's, so the copy happens
// whole or not at all.
class TDatabaseCopy {
public:
    // Told after every batch: the table, the rows copied so far and the rows of all
    // tables. Giving false stops the copy, which then fails with an EPalvaneError of
    // CancelledClass.
    using TStep = std::function<bool(const QString& table, qint64 done, qint64 total)>;
    static const QString CancelledClass;

    TDatabaseCopy(TDatabaseEngine& source, TDatabaseEngine& target);
    void SetStep(TStep step) { m_step = std::move(step); }

    // The tables copied, in order: the program's, then the version table.
    static QStringList Tables();

    // The rows of the tables the source has.
    qint64 CountSourceRows();
    // Deletes every row of each table that the source has too.
    void EmptyTarget();
    // Copies the rows of every table the source has into the target's table.
    void Copy();

private:
    // The columns of the table both sides have, in the target's order; empty when the
    // source has no such table.
    QStringList SharedColumns(const QString& table);
    void CopyTable(const QString& table, qint64 total);
    void Step(const QString& table, qint64 total);

    TDatabaseEngine& m_source;
    TDatabaseEngine& m_target;
    TStep m_step;
    qint64 m_done = 0;
};
