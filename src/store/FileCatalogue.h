#pragma once

#include "store/DatabaseCatalogue.h"

class TDataBaseDataModule;
class TDatabaseFiles;

// The catalogue of the SQLite backend: the database files of the data folder
// (TDatabaseFiles) of the store's own settings store, opened in the given store.
class TFileCatalogue final : public TDatabaseCatalogue {
public:
    explicit TFileCatalogue(TDataBaseDataModule& store);

    TKIVDatabaseList List() override;
    QString NameProblem(const QString& name) const override;
    QString Create(const QString& name) override;
    QString Rename(const TKIVDatabase& entry, const QString& newName) override;
    void Delete(const TKIVDatabase& entry) override;
    bool IsInUse(const TKIVDatabase& entry) const override;
    void Backup(const QString& source, const QString& target, bool replace,
                const TDatabaseFileCopy::TStep& step = {}) override;
    QString Restore(const QString& chosen, const TDatabaseFileCopy::TStep& step = {}) override;
    void Open(const QString& path) override;
    bool IsActive(const QString& path) const override;
    QString Folder() const override;

private:
    // Made at each use: a store without a settings store of its own follows the global
    // context's, which may be replaced meanwhile.
    TDatabaseFiles Files() const;

    TDataBaseDataModule& m_store;
};
