#pragma once

#include "platform/DatabaseFileCopy.h"
#include "store/KIVDatabase.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class TDataBaseDataModule;
class TKIVRegistry;

// The database files of the data folder D (the data root + "Data/" of the settings store
// it is made with, never another one's): listing them,
// making new ones from the empty template, renaming, deleting, backing up and bringing
// a backup back. Every copy is made by SQLite into a temporary file in the target folder
// and renamed into place, so a target is either the whole copy or untouched. Failures are
// EPalvaneErrors whose message the user reads.
class TDatabaseFiles {
public:
    explicit TDatabaseFiles(const TKIVRegistry& registry);
    explicit TDatabaseFiles(const TKIVRegistry&& registry) = delete;

    // P: the data root the settings store names (the program's own when none is
    // recorded yet), ending with "/".
    QString Root() const;
    // D: P + "Data/".
    QString DataFolder() const;
    // D + "KIVDB.dat", the empty template every new database is a copy of.
    QString TemplateFile() const;

    // Every "*.kiv" file of D, hidden ones included, sorted by display name (letter case
    // ignored); Active marks the one the settings store names (the same file: letter case
    // counts where the file system's names keep it apart).
    TKIVDatabaseList List() const;

    // Why a typed database name cannot be used, or the empty text. A name stays inside D:
    // no separators, no leading dot, no "..", no control characters.
    static QString NameProblem(const QString& name);

    // Where New puts a database of that name: D + the trimmed name + ".kiv", or the
    // first free D + trimmed name + "_(n).kiv" when that (or the untrimmed one) exists.
    QString NewDatabaseTarget(const QString& name) const;
    // Copies the template to NewDatabaseTarget(name), dated now; gives the new path.
    QString CreateDatabase(const QString& name) const;

    // Renames the entry's file to D + newName + ".kiv". The open database is closed for
    // the rename and opened again under its new name, which becomes the active database.
    // A refused rename changes nothing: the open database stays open under its old name.
    // Gives the new path.
    QString RenameDatabase(TDataBaseDataModule* store, const TKIVDatabase& entry,
                           const QString& newName) const;
    // Deletes the entry's file (and a journal SQLite left beside it). The open database is
    // never deleted (see IsInUse).
    void DeleteDatabase(const TDataBaseDataModule* store, const TKIVDatabase& entry) const;
    // True when the entry's file is the one the store has open; without a store, when it
    // is the active database. An active database that could not be opened is not in use:
    // it can be opened again or deleted.
    bool IsInUse(const TDataBaseDataModule* store, const TKIVDatabase& entry) const;

    // Copies the database file source to target as one consistent state, even while
    // another connection writes to it. An existing target is replaced only when replace
    // is set (then whole); otherwise the copy fails. The copy is readable by its owner
    // only (0600). A full disk is reported as such, naming the folder.
    // step hears how far the copy is and may stop it (TDatabaseFileCopy::Copy): the
    // target then stays as it was.
    static void CopyDatabase(const QString& source, const QString& target, bool replace,
                             const TDatabaseFileCopy::TStep& step = {});
    // A backup: CopyDatabase, then the target is dated now.
    static void Backup(const QString& source, const QString& target, bool replace,
                       const TDatabaseFileCopy::TStep& step = {});

    // The check of a database file before the program takes it into use: it opens, its
    // pages hold together, and it has every table and column the program uses
    // (TDatabaseCheck). Reads only: a file with a journal left by a crash is checked as
    // SQLite recovers it, on a copy. Fails with an EPalvaneError ("EDatabaseError") whose
    // message says what is wrong (TDatabaseCheck::Reason), to follow "... cannot open the
    // database "x": ".
    static void CheckPalvaneDatabase(const QString& path);
    static bool IsPalvaneDatabase(const QString& path);

    // Where a restore copies the chosen file: D + its name (with ".kiv"); while that
    // exists, the name up to its first "." followed by 1, 2, ...: x.kiv, x1.kiv, x12.kiv.
    QString RestoreTarget(const QString& chosen) const;
    // Copies the chosen file to RestoreTarget(chosen), dated now, and gives the new path.
    // The copy is checked before it takes the target's name (a journal a crash left beside
    // the chosen file is rolled back in the copy only); a file that is no intact Palvane
    // database, or carries triggers or views, leaves nothing behind. The failure's message
    // is whole: 'Palvane cannot restore "x.kiv": <why> Nothing was restored.'. step hears
    // how far the copy is, and once more after the check; when it stops the restore, the
    // error's class is "EAbort" and nothing is left behind either.
    QString Restore(const QString& chosen, const TDatabaseFileCopy::TStep& step = {}) const;

    // True when both paths name one existing file (links and spellings resolved).
    static bool SameFile(const QString& first, const QString& second);

private:
    const TKIVRegistry& m_registry;
};

// Sets the file's last-modification date; true on success.
bool SetFileDate(const QString& path, const QDateTime& moment);
