#include "platform/DatabaseTransaction.h"

#include "platform/DatabaseEngine.h"

TDatabaseTransaction::TDatabaseTransaction(TDatabaseEngine& engine) : m_engine(engine) {
    if (!m_engine.InTransaction()) {
        m_engine.BeginTransaction();
        m_owner = true;
    }
}

TDatabaseTransaction::~TDatabaseTransaction() {
    if (!m_owner)
        return;
    try {
        m_engine.Rollback();
    } catch (...) {
        // The connection is gone or closed; SQLite drops the open transaction with it.
    }
}

void TDatabaseTransaction::Commit() {
    if (!m_owner)
        return;
    m_engine.Commit();
    m_owner = false;
}
