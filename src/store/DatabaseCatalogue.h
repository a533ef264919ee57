#pragma once

#include "platform/DatabaseFileCopy.h"
#include "store/KIVDatabase.h"

#include <QString>

// The databases a store can open, and what can be done with them as a whole: list,
// create, rename, delete, back up, restore and open. Failures are EPalvaneErrors whose
// message the user reads. A backend implements it together with its data store.
class TDatabaseCatalogue {
public:
    virtual ~TDatabaseCatalogue() = default;

    // Every database, sorted by display name; Active marks the active one.
    virtual TKIVDatabaseList List() = 0;
    // Why a typed database name cannot be used, or the empty text.
    virtual QString NameProblem(const QString& name) const = 0;
    // Makes a new empty database of that name; gives its path.
    virtual QString Create(const QString& name) = 0;
    // The open database is closed for the rename and opened again under its new name.
    // A refused rename changes nothing. Gives the new path.
    virtual QString Rename(const TKIVDatabase& entry, const QString& newName) = 0;
    // The open database is never deleted (IsInUse).
    virtual void Delete(const TKIVDatabase& entry) = 0;
    virtual bool IsInUse(const TKIVDatabase& entry) const = 0;
    // Writes one consistent copy of the database at source to a local file.
    // step hears how far the copy is and may stop it (TDatabaseFileCopy::Copy).
    virtual void Backup(const QString& source, const QString& target, bool replace,
                        const TDatabaseFileCopy::TStep& step = {}) = 0;
    // Brings a backup file back as a new database; gives its path. A file that is not an
    // intact database of this program leaves nothing behind.
    virtual QString Restore(const QString& chosen, const TDatabaseFileCopy::TStep& step = {}) = 0;
    // Opens the database, checked first, and records it as active. When that fails, the
    // database open before stays open and active.
    virtual void Open(const QString& path) = 0;
    // True when path names the active database or the one open (under any spelling).
    virtual bool IsActive(const QString& path) const = 0;
    // Where backups are saved and chosen from by default.
    virtual QString Folder() const = 0;
};
