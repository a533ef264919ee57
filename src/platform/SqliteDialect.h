#pragma once

#include "platform/SqlDialect.h"

// SQLite's statements: the schema table and PRAGMAs, BEGIN IMMEDIATE, file: URIs, and
// its error messages.
class TSqliteDialect final : public TSqlDialect {
public:
    QString ColumnsOfTable() const override;
    QString TriggersAndViews() const override;
    QString IntegrityCheck() const override;
    QString JournalSetting() const override;
    QString BeginTransaction() const override;
    QString NextId(const QString& table, const QString& column) const override;
    // A file: URI that refuses a missing file (mode=rw, or ro).
    QString ConnectionString(const QString& path, TDatabaseEngine::TMode mode) const override;
    TErrorKind Classify(const QString& message) const override;
};
