#pragma once

class TDatabaseEngine;

// A multi-statement operation happens whole or not at all: the guard begins a
// transaction unless one is already running (then the outer guard decides), and rolls
// back when it is left without Commit, for instance by an exception.
class TDatabaseTransaction {
public:
    explicit TDatabaseTransaction(TDatabaseEngine& engine);
    ~TDatabaseTransaction();
    TDatabaseTransaction(const TDatabaseTransaction&) = delete;
    TDatabaseTransaction& operator=(const TDatabaseTransaction&) = delete;

    void Commit();

private:
    TDatabaseEngine& m_engine;
    bool m_owner = false;
};
