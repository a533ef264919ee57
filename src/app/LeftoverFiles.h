#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Temporary files the program writes on the way to a finished file (settings, exports,
// seeded files, database copies of backup and restore, imported pictures). A program
// killed meanwhile leaves them behind; the next start removes them.
class TLeftoverFiles {
public:
    // True for the program's own temporary file names only.
    static bool IsLeftoverName(const QString& fileName);
    // Removes the leftovers in the folder and every folder below it that were last
    // written before the moment; symbolic links are not followed. Gives the removed paths.
    static QStringList Remove(const QString& folder, const QDateTime& writtenBefore);
    // Removes them only from the folder itself.
    static QStringList RemoveHere(const QString& folder, const QDateTime& writtenBefore);

    // Leftovers younger than this may belong to a copy still running.
    static constexpr int MinimumAgeSeconds = 3600;
};
