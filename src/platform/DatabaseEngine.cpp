/*
 * Holds the part of a connection that is the same for every backend: binding texts, building
 * INSERT statements from checked names, and the bookkeeping of transactions and savepoints. Every
 * statement it builds ends in the backend's Execute. BeginTransaction records whether the
 * transaction is whole and clears its failure mark, and Commit reads that mark to roll back
 * instead of committing. Savepoint names come from a counter kept per connection and are checked
 * as plain names before they go into SQL text.
 */
#include "platform/DatabaseEngine.h"

#include "platform/DatabaseRow.h"
#include "platform/PalvaneError.h"
#include "platform/SqlDialect.h"

#include <QRegularExpression>
#include <QStringList>

QVariant TDatabaseEngine::BindValue(const QVariant& value) {
    if (value.typeId() != QMetaType::QString)
        return value;
    QString text = value.toString();
    if (text.isNull())
        return QVariant(QString(""));
    // A lone surrogate cannot be written as UTF-8; it is stored as U+FFFD rather than
    // as the '?' Qt would turn it into.
    if (!QStringView(text).isValidUtf16()) {
        // Example: in the units 'a', U+D800, 'b' the high surrogate has no low one after it, so it
        // becomes U+FFFD. A proper pair is stepped over whole by the ++i, and a low surrogate met
        // on its own is caught by the else branch.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
                text.at(i + 1).isLowSurrogate())
                ++i;
            else if (text.at(i).isSurrogate())
                text[i] = QChar::ReplacementCharacter;
        }
        return QVariant(text);
    }
    // Valid text returns the caller's value itself, without building a new string.
    return value;
}

void TDatabaseEngine::ExecuteRow(const QString& sql, const TDatabaseRow& row) {
    Execute(sql, row.Values());
}

bool TDatabaseEngine::IsPlainName(const QString& name) {
    // The pattern is static, so it is compiled once. It is anchored at both ends, so "tblCity"
    // passes while "1st", "tbl.city", "a b" and the empty name fail.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

void TDatabaseEngine::AppendRow(const QString& table, const TColumnValues& columns) {
    QStringList names;
    QStringList places;
    QVariantList values;
    for (const auto& [name, value] : columns) {
        // Every name is checked before any SQL is built; the columns are checked before the table,
        // so a bad column is reported first.
        if (!IsPlainName(name))
            ThrowError(QStringLiteral("Invalid column name: %1").arg(name));
        names << name;
        places << QStringLiteral("?");
        values << value;
    }
    if (!IsPlainName(table))
        ThrowError(QStringLiteral("Invalid table name: %1").arg(table));
    // Only names go into the statement's text; every value is bound through a '?' place.
    Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, names.join(QStringLiteral(", ")), places.join(QStringLiteral(", "))),
            values);
}

void TDatabaseEngine::BeginTransaction(bool whole) {
    // The flags are set only after the dialect's begin statement succeeded, so a failed begin
    // leaves the engine outside a transaction.
    Execute(Dialect().BeginTransaction());
    m_inTransaction = true;
    m_whole = whole;
    m_wholeFailed = false;
    ++m_transactionSerial;
}

void TDatabaseEngine::Commit() {
    // Rollback comes before the throw, so the caller sees the failure with nothing left pending.
    if (m_inTransaction && m_whole && m_wholeFailed) {
        Rollback();
        ThrowError(QStringLiteral("A part of the work failed, so none of it was saved."));
    }
    Execute(QStringLiteral("COMMIT"));
    // The flag is cleared only after COMMIT succeeded; a failed COMMIT throws and leaves
    // InTransaction true, so a guard can still call Rollback.
    m_inTransaction = false;
}

void TDatabaseEngine::Rollback() {
    // Outside a transaction this does nothing, so a guard may call it after a Commit or a Close.
    if (!m_inTransaction)
        return;
    // The flag is cleared first, so a failing ROLLBACK still ends the bookkeeping.
    m_inTransaction = false;
    Execute(QStringLiteral("ROLLBACK"));
}

QString TDatabaseEngine::BeginSavepoint() {
    if (!m_inTransaction)
        ThrowError(QStringLiteral("A savepoint needs a running transaction."));
    // The engine makes the name, so it can go into the statement as it is.
    const QString name = QStringLiteral("palvane_savepoint_%1").arg(++m_savepointCounter);
    Execute(QStringLiteral("SAVEPOINT ") + name);
    return name;
}

void TDatabaseEngine::ReleaseSavepoint(const QString& name) {
    if (!IsPlainName(name))
        ThrowError(QStringLiteral("Invalid savepoint name: %1").arg(name));
    Execute(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

void TDatabaseEngine::RollbackToSavepoint(const QString& name) {
    if (!IsPlainName(name))
        ThrowError(QStringLiteral("Invalid savepoint name: %1").arg(name));
    Execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
    // ROLLBACK TO leaves the savepoint itself in place; the release removes it, so a rollback ends
    // it as a release would.
    Execute(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

void TDatabaseEngine::ThrowError(const QString& message) {
    throw EPalvaneError(message, QStringLiteral("EDatabaseError"));
}

void TDatabaseEngine::InsertRows(const QString& table, const QStringList& columns,
                                 const QVariantList& values) {
    // An empty column list or value list sends no statement.
    if (columns.isEmpty() || values.isEmpty())
        return;
    QString row = QStringLiteral("(?");
    for (int i = 1; i < columns.size(); ++i)
        row += QStringLiteral(", ?");
    row += QLatin1Char(')');
    QStringList rowPlaces;
    // Integer division gives the row count: 3 columns and 6 values make 2 rows, "(?, ?, ?), (?, ?,
    // ?)".
    const qsizetype rows = values.size() / columns.size();
    rowPlaces.reserve(rows);
    for (qsizetype i = 0; i < rows; ++i)
        rowPlaces << row;
    Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                .arg(table, columns.join(QStringLiteral(", ")), rowPlaces.join(QStringLiteral(", "))),
            values);
}
