#pragma once

#include <functional>

// What every part of the store offers: several calls as one unit.
class TStoreTransactions {
public:
    virtual ~TStoreTransactions() = default;

    // Runs work as one transaction: committed when it returns, rolled back whole when it
    // throws (the exception goes on to the caller). Calls inside join it; one that fails
    // undoes only its own statements.
    virtual void RunInTransaction(const std::function<void()>& work) = 0;
    // The same for bulk work, undone only whole: calls inside take no savepoint, so one
    // that fails rolls all of it back, even when the work catches the failure and goes on
    // (the commit then fails). A new id of a file's table is asked of the database once
    // and counted on from there, so every id asked for must be inserted. Inside a running
    // transaction it is one call of it, as with RunInTransaction.
    virtual void RunInWholeTransaction(const std::function<void()>& work) = 0;
};
