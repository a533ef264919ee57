#pragma once

#include <QString>

class TDatabaseEngine;

// The triggers by which a club database on a server announces every change of its rows
// (NOTIFY on Channel), so that the other officials' programs show it without reading
// everything again. The payload is JSON: "table", "operation", "ids" (null for many rows)
// and "user". A database the program sets up gets them with its tables; one set up before
// gets them when an official who may make them opens it.
class TChangeAnnouncements {
public:
    static const QString Channel;

    // True when every table of the database announces its changes.
    static bool AreInstalled(TDatabaseEngine& engine);
    // Makes (or remakes) the triggers, in the caller's transaction when there is one.
    static void Install(TDatabaseEngine& engine);
    // Makes the triggers when they are missing; true when they are there afterwards. A
    // login that may not make them (not the tables' owner) leaves the database as it was.
    static bool EnsureInstalled(TDatabaseEngine& engine);
};
