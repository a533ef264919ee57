#pragma once

#include "store/ClubStore.h"
#include "store/ContactStore.h"
#include "store/HistoryStore.h"
#include "store/ReferenceStore.h"

#include <QString>

// The data store as the program holds it: the parts forms use, and whether a
// database is open in it. A backend implements it together with its catalogue
// (TDatabaseCatalogue); nothing above the store knows which backend it is.
class TDataStore : public TClubStore,
                   public TContactStore,
                   public TReferenceStore,
                   public THistoryStore {
public:
    virtual bool IsOpen() const = 0;
    // The open database as the user knows it (a file path); empty when none is open.
    virtual QString DatabaseFile() const = 0;
    virtual void CloseDatabase() = 0;
    // True when the login may only read the open database (a reader's login on a server).
    virtual bool IsReadOnly() const = 0;
    // True while the connection to the open database's server is broken.
    virtual bool IsConnectionLost() const = 0;
    // Whether the commands that write can run now.
    bool CanWrite() const { return IsOpen() && !IsReadOnly() && !IsConnectionLost(); }
};
