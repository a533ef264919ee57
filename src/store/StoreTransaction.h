#pragma once

#include "platform/DatabaseTransaction.h"

class TDataBaseDataModule;

// Several calls of the data store as one unit: what they write while the guard lives is
// kept by Commit, and undone whole when the guard is left without it (an exception).
// Operations of the store join it; a guard inside another guard undoes only its own part.
class TStoreTransaction {
public:
    explicit TStoreTransaction(TDataBaseDataModule& store);
    TStoreTransaction(const TStoreTransaction&) = delete;
    TStoreTransaction& operator=(const TStoreTransaction&) = delete;

    void Commit();

private:
    TDatabaseTransaction m_transaction;
};
