#pragma once

#include <QString>

class TKIVRegistry;

// The file work of the data store's start-up, below the data root P (ending in '/'):
// seeding P from the shipped resources, turning the supplied database into the default
// one, and moving renamed report templates into their folder.
class TDatabaseHousekeeping {
public:
    // Until a start has seeded P completely, every shipped file that P lacks is copied,
    // each on its own through a temporary file, so a first start killed part-way is
    // completed by the next one; P/Data/.seeded then records that seeding is done. The
    // supplied Data/KIVDB.mdb only comes while there is no database to open (no
    // Data/KIVDB.kiv, no existing active database). What the program never writes is
    // refreshed at every start: Data/KIVDB.dat, Data/xml/MVPGSDefault.xml and Help/. A
    // file that cannot be copied becomes a pending notice; the others are still copied.
    // The root and Data/ are their owner's only (0700), the databases in Data/ too (0600).
    // The active database is the one the settings store names.
    static void SeedDataRoot(const QString& root, const QString& shareDir,
                             const TKIVRegistry& registry);

    // P/Data/KIVDB.mdb becomes P/Data/KIVDB.kiv (or the next free numbered name), which
    // becomes the active database; then the old template names are moved into
    // Export/Templates/Management/. A user's template that meets a different shipped one
    // there is kept beside it as "<name> (yours).xsl" (the journal says so), never deleted.
    static void Run(const QString& root, const TKIVRegistry& registry);

    // The path itself when no such file exists, else the first free
    // <folder>/<name without ".kiv">_(n).kiv.
    static QString MakeDatabaseFileName(const QString& path);

    // Copies a folder tree, file by file through temporary files; existing files are
    // replaced only when overwrite is set. False when a file could not be copied.
    static bool CopyTree(const QString& from, const QString& to, bool overwrite);

private:
    static void MoveOldTemplates(const QString& root);
};
