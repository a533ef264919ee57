#pragma once

#include "platform/SqlDialect.h"

// PostgreSQL's statements: information_schema and the system catalogues, identity
// columns' sequences for new ids, and the SQLSTATE the engine's messages carry.
class TPostgresDialect final : public TSqlDialect {
public:
    QString ColumnsOfTable() const override;
    QString TriggersAndViews() const override;
    // The server keeps its own pages whole; there is nothing for a client to check.
    QString IntegrityCheck() const override;
    QString JournalSetting() const override;
    QString BeginTransaction() const override;
    // nextval of the sequence behind the column (an identity or serial column): unique
    // without a lock, and never given twice, even when a transaction rolls back.
    QString NextId(const QString& table, const QString& column) const override;
    // The server address's text form, checked; anything else is refused.
    QString ConnectionString(const QString& path, TDatabaseEngine::TMode mode) const override;
    TErrorKind Classify(const QString& message) const override;

    // The SQLSTATE a message of the engine ends with, "" when it has none.
    static QString StateOf(const QString& message);
    // The message with its SQLSTATE, as the engine makes it.
    static QString WithState(const QString& message, const QString& state);
};
