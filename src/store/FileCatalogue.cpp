#include "store/FileCatalogue.h"

#include "store/DataBaseDataModule.h"
#include "store/DatabaseFiles.h"

TFileCatalogue::TFileCatalogue(TDataBaseDataModule& store) : m_store(store) {}

TKIVDatabaseList TFileCatalogue::List() { return TDatabaseFiles::List(); }

QString TFileCatalogue::NameProblem(const QString& name) const {
    return TDatabaseFiles::NameProblem(name);
}

QString TFileCatalogue::Create(const QString& name) {
    return TDatabaseFiles::CreateDatabase(name);
}

QString TFileCatalogue::Rename(const TKIVDatabase& entry, const QString& newName) {
    return TDatabaseFiles::RenameDatabase(&m_store, entry, newName);
}

void TFileCatalogue::Delete(const TKIVDatabase& entry) {
    TDatabaseFiles::DeleteDatabase(&m_store, entry);
}

bool TFileCatalogue::IsInUse(const TKIVDatabase& entry) const {
    return TDatabaseFiles::IsInUse(&m_store, entry);
}

void TFileCatalogue::Backup(const QString& source, const QString& target, bool replace) {
    TDatabaseFiles::Backup(source, target, replace);
}

QString TFileCatalogue::Restore(const QString& chosen) { return TDatabaseFiles::Restore(chosen); }

void TFileCatalogue::Open(const QString& path) { m_store.SwitchDatabaseFile(path); }
