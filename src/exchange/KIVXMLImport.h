#pragma once

#include "model/PlayerInfo.h"

#include <QString>

class TClubStore;

// Reads the players of a report data file back. Only each player's id is taken from the
// file; the records come fresh from the data store, so players deleted since the export
// are left out.
class TKIVXMLImport {
public:
    // The records come from this store.
    explicit TKIVXMLImport(TClubStore& store) : m_store(&store) {}
    // For callers not handed a store yet: the records come from the global context's
    // store when there is one.
    TKIVXMLImport() = default;

    // Appends, in file order, one record per valid player of the file. A missing file, a
    // file without "/document/players" and player blocks that do not reach their id add
    // nothing. A file that cannot be read or is not well-formed XML throws EPalvaneError
    // ("EXmlError") and adds nothing. An id that is not a number throws EPalvaneError
    // ("EConvertError"); the players appended before it stay. players may be null: the
    // file is still read and checked.
    void ReadPlayers(const QString& fileName, TPlayerList* players);
    // The number of valid players of the file.
    int CountFilePlayers(const QString& fileName);

    // The database file the report data file was written from; empty when the file is
    // missing or names none (written before files named it). Reads only the file's
    // head. Throws EPalvaneError ("EXmlError") when that cannot be read.
    static QString DatabaseOf(const QString& fileName);
    // True when the file was written from this database (an open one: a non-empty path).
    // Another database's file shows none of its players. Throws as DatabaseOf.
    static bool IsOfDatabase(const QString& fileName, const QString& databaseFile);

private:
    TClubStore* m_store = nullptr;
};
