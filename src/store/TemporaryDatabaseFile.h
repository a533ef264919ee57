#pragma once

#include "platform/DatabaseFileCopy.h"

#include <QString>

// A database copy made beside its target under a temporary name and renamed into place
// at the end, so the target is either the whole copy or untouched. Removed (with a journal
// SQLite left beside it) unless it was placed. Failures are EPalvaneErrors
// ("EInOutError") whose message the user reads; a full disk is named as such, with the
// folder.
class TTemporaryDatabaseFile {
public:
    // Makes an empty file ".<name>.XXXXXX.part" (readable by its owner only) in the
    // target's folder.
    explicit TTemporaryDatabaseFile(const QString& target);
    ~TTemporaryDatabaseFile();
    TTemporaryDatabaseFile(const TTemporaryDatabaseFile&) = delete;
    TTemporaryDatabaseFile& operator=(const TTemporaryDatabaseFile&) = delete;

    const QString& Path() const { return m_path; }
    // The file is no longer removed.
    void Kept() { m_path.clear(); }

    // Copies the database source into the temporary file, telling step its progress (see
    // TDatabaseFileCopy::Copy).
    void CopyFrom(const QString& source, const TDatabaseFileCopy::TStep& step = {});
    // Renames the copy into place; replace: over an existing target.
    void PlaceAt(const QString& target, bool replace);

    // The message of a full disk, naming the folder.
    static QString DiskFull(const QString& folder);

private:
    QString m_path;
};
