/*
 * Copies a club's rows table by table in the order of Tables. For each table it takes only the
 * columns both databases have and sends them in batches sized under the bound-value limits. m_done
 * counts rows across all tables and is reset by Copy. After each batch, Step reports progress to
 * the caller's callback and turns a false answer into a cancellation error. The row total is
 * counted only when a callback is set.
 */
#include "store/DatabaseCopy.h"

#include "platform/DatabaseEngine.h"
#include "platform/DatabaseQuery.h"
#include "platform/PalvaneError.h"
#include "platform/SqlDialect.h"
#include "store/DatabaseCheck.h"
#include "store/HistorySchema.h"

#include <QSet>

namespace {

// Values bound in one statement: below SQLite's limit (32766) and the server's (65535).
constexpr int MaxValuesPerBatch = 30000;
constexpr int MaxRowsPerBatch = 1000;

// Keeps the catalogue's order, which SharedColumns needs to list the columns in the target's
// order.
QStringList ColumnsOf(TDatabaseEngine& engine, const QString& table) {
    QStringList columns;
    TDatabaseQuery query(engine, engine.Dialect().ColumnsOfTable(), {table});
    while (query.Next())
        columns << query.Text(0);
    return columns;
}


} // namespace

const QString TDatabaseCopy::CancelledClass = QStringLiteral("EAbort");

TDatabaseCopy::TDatabaseCopy(TDatabaseEngine& source, TDatabaseEngine& target)
    : m_source(source), m_target(target) {}

QStringList TDatabaseCopy::Tables() {
    // The history goes along: it is the club's as much as its rows are.
    return TDatabaseCheck::ProgramTableNames() << QStringLiteral("tblKIVVersion")
                                               << THistorySchema::TableNames();
}

QStringList TDatabaseCopy::SharedColumns(const QString& table) {
    const QStringList sourceColumns = ColumnsOf(m_source, table);
    if (sourceColumns.isEmpty())
        return {};
    const QSet<QString> inSource(sourceColumns.begin(), sourceColumns.end());
    QStringList shared;
    for (const QString& column : ColumnsOf(m_target, table))
        // Names from the databases' catalogues go into statements only when plain.
        if (inSource.contains(column) && TDatabaseEngine::IsPlainName(column))
            shared << column;
    return shared;
}

// Tables the source lacks are skipped; the names come from Tables, not from the databases.
qint64 TDatabaseCopy::CountSourceRows() {
    qint64 rows = 0;
    for (const QString& table : Tables()) {
        if (ColumnsOf(m_source, table).isEmpty())
            continue;
        TDatabaseQuery query(m_source, QStringLiteral("SELECT count(*) FROM %1").arg(table));
        if (query.Next())
            rows += query.Variant(0).toLongLong();
    }
    return rows;
}

void TDatabaseCopy::EmptyTarget() {
    for (const QString& table : Tables())
        if (!ColumnsOf(m_source, table).isEmpty())
            m_target.Execute(QStringLiteral("DELETE FROM %1").arg(table));
}

void TDatabaseCopy::Copy() {
    m_done = 0;
    const qint64 total = m_step ? CountSourceRows() : 0;
    for (const QString& table : Tables())
        CopyTable(table, total);
}

void TDatabaseCopy::CopyTable(const QString& table, qint64 total) {
    const QStringList columns = SharedColumns(table);
    if (columns.isEmpty())
        return;
    // Rows per batch keep the bound values under MaxValuesPerBatch and the rows at most
    // MaxRowsPerBatch. 40 columns give 750 rows, and 25 columns give 1200, capped to 1000; the
    // lower bound keeps at least one row.
    const int batchRows =
        qBound(1, MaxValuesPerBatch / int(columns.size()), MaxRowsPerBatch);
    QVariantList values;
    values.reserve(batchRows * columns.size());
    int rows = 0;
    // Each batch is inserted, counted and cleared before Step runs, so a cancel leaves m_done
    // matching the rows sent.
    const auto send = [&] {
        m_target.InsertRows(table, columns, values);
        m_done += rows;
        values.clear();
        rows = 0;
        Step(table, total);
    };
    // In key order (the first column), so a copy reads the same way every time.
    TDatabaseQuery query(m_source, QStringLiteral("SELECT %1 FROM %2 ORDER BY 1")
                                       .arg(columns.join(QStringLiteral(", ")), table));
    while (query.Next()) {
        for (int i = 0; i < columns.size(); ++i)
            values << query.Variant(i);
        if (++rows == batchRows)
            send();
    }
    // The last, partly filled batch.
    if (rows > 0)
        send();
}

// With no callback set, nothing is reported and the copy cannot be stopped.
void TDatabaseCopy::Step(const QString& table, qint64 total) {
    if (m_step && !m_step(table, m_done, total))
        throw EPalvaneError(QStringLiteral("Cancelled."), CancelledClass);
}
