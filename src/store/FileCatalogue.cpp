/*
 * Each catalogue call goes to a TDatabaseFiles built fresh from the store's settings store,
 * handing over the store wherever the file work must close, reopen or compare against the open
 * database. Name checks and backups need neither the store nor the settings, so they go straight
 * to the static members.
 */
#include "store/FileCatalogue.h"

#include "store/DataBaseDataModule.h"
#include "store/DatabaseFiles.h"

TFileCatalogue::TFileCatalogue(TDataBaseDataModule& store) : m_store(store) {}

TDatabaseFiles TFileCatalogue::Files() const {
    return TDatabaseFiles(m_store.Registry());
}

TKIVDatabaseList TFileCatalogue::List() { return Files().List(); }

QString TFileCatalogue::NameProblem(const QString& name) const {
    return TDatabaseFiles::NameProblem(name);
}

QString TFileCatalogue::Create(const QString& name) { return Files().CreateDatabase(name); }

QString TFileCatalogue::Rename(const TKIVDatabase& entry, const QString& newName) {
    return Files().RenameDatabase(&m_store, entry, newName);
}

void TFileCatalogue::Delete(const TKIVDatabase& entry) { Files().DeleteDatabase(&m_store, entry); }

bool TFileCatalogue::IsInUse(const TKIVDatabase& entry) const {
    return Files().IsInUse(&m_store, entry);
}

void TFileCatalogue::Backup(const QString& source, const QString& target, bool replace,
                            const TDatabaseFileCopy::TStep& step) {
    TDatabaseFiles::Backup(source, target, replace, step);
}

QString TFileCatalogue::Restore(const QString& chosen, const TDatabaseFileCopy::TStep& step) {
    return Files().Restore(chosen, step);
}

void TFileCatalogue::Open(const QString& path) { m_store.SwitchDatabaseFile(path); }

bool TFileCatalogue::IsActive(const QString& path) const {
    // The path is active when the store names it as the active database, or when the store has a
    // database open and the path resolves to that same file through links or another spelling.
    return m_store.IsActiveDatabase(path) ||
           (m_store.IsOpen() && TDatabaseFiles::SameFile(path, m_store.DatabaseFile()));
}

QString TFileCatalogue::Folder() const { return Files().Root(); }
