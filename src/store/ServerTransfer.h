#pragma once

#include "platform/ServerAddress.h"
#include "store/DatabaseCopy.h"

#include <QString>
#include <QStringList>

class TDatabaseEngine;

// Moving a club's database between a local file and a server: uploading a file into an
// empty server database, backing a server database up into a local file and restoring a
// backup file into it. Each runs on connections of its own (the password is handed to
// the server only) and happens whole or not at all: a failure or a Cancel leaves the
// target as it was. Failures are EPalvaneErrors whose message the user reads and says
// that nothing was written; a Cancel fails with TDatabaseCopy::CancelledClass.
class TServerTransfer {
public:
    using TStep = TDatabaseCopy::TStep;

    // Copies the database file into the server database, which must be empty, in one
    // transaction: the program's tables, every row with its id, the version rows, and each
    // id sequence set past the highest id. A target that cannot be used is refused in the
    // words of the connection test (TServerProbe).
    static void Upload(const QString& file, const TServerAddress& target,
                       const QString& password, const TStep& step = {});

    // Writes the server database's rows into a new local database file at target, all
    // read in one snapshot (a read-only repeatable-read transaction), so rows changed
    // meanwhile by others are in it wholly or not at all. The file is made from the
    // program's schema under a temporary name and renamed into place; an existing target
    // is replaced only when replace is set.
    static void Backup(const TServerAddress& source, const QString& password,
                       const QString& target, bool replace, const TStep& step = {});

    // Replaces the rows of the server database with those of the backup file, in one
    // transaction: refused while other officials are connected to the database (named in
    // the message) or when the file is no intact Palvane database.
    static void Restore(const QString& backup, const TServerAddress& target,
                        const QString& password, const TStep& step = {});

    // The user names of the other Palvane sessions on the engine's server database (this
    // connection left out), sorted, each once.
    static QStringList OtherOfficials(TDatabaseEngine& server);

    // The class of a refusal because others are connected.
    static const QString OthersConnectedClass;
};
