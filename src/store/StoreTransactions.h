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
};
