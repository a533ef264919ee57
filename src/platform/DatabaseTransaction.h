#pragma once

#include <QString>

class TDatabaseEngine;

// A multi-statement operation happens whole or not at all: the guard begins a
// transaction, and rolls back when it is left without Commit, for instance by an
// exception. Inside a running transaction it takes a savepoint instead: leaving it
// without Commit undoes only its own part, and Commit keeps that part for the outer
// guard to commit or roll back with the rest.
// A transaction begun Whole takes no savepoints: guards inside it join it as it is, and one
// left without Commit dooms all of it: its commit rolls it back and fails. For bulk work,
// where a savepoint per part costs more than the part, and a failed part ends the work.
class TDatabaseTransaction {
public:
    enum TKind { Parts, Whole };
    explicit TDatabaseTransaction(TDatabaseEngine& engine, TKind kind = Parts);
    ~TDatabaseTransaction();
    TDatabaseTransaction(const TDatabaseTransaction&) = delete;
    TDatabaseTransaction& operator=(const TDatabaseTransaction&) = delete;

    // Fails when the transaction ended meanwhile (the connection was closed).
    void Commit();

private:
    // The transaction this guard began or joined is still the running one.
    bool StillRunning() const;

    TDatabaseEngine& m_engine;
    QString m_savepoint; // empty for the outermost guard and one joining a whole transaction
    bool m_joined = false; // inside a whole transaction
    quint64 m_serial = 0;
    bool m_pending = false;
};
