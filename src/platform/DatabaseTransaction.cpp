#include "platform/DatabaseTransaction.h"

#include "platform/DatabaseEngine.h"

TDatabaseTransaction::TDatabaseTransaction(TDatabaseEngine& engine, TKind kind)
    : m_engine(engine) {
    if (m_engine.InWholeTransaction())
        m_joined = true;
    else if (m_engine.InTransaction())
        m_savepoint = m_engine.BeginSavepoint();
    else
        m_engine.BeginTransaction(kind == Whole);
    m_serial = m_engine.TransactionSerial();
    m_pending = true;
}

TDatabaseTransaction::~TDatabaseTransaction() {
    if (!m_pending || !StillRunning())
        return;
    if (m_joined) {
        // A part of a whole transaction cannot be undone alone: all of it goes, when the
        // work ends (its commit fails then).
        m_engine.FailWholeTransaction();
        return;
    }
    try {
        if (m_savepoint.isEmpty())
            m_engine.Rollback();
        else
            m_engine.RollbackToSavepoint(m_savepoint);
    } catch (...) {
        // The connection is gone or closed, or SQLite already rolled the whole
        // transaction back after a failure; nothing of this part is left either way.
    }
}

bool TDatabaseTransaction::StillRunning() const {
    return m_engine.InTransaction() && m_engine.TransactionSerial() == m_serial;
}

void TDatabaseTransaction::Commit() {
    if (!m_pending)
        return;
    if (!StillRunning())
        TDatabaseEngine::ThrowError(
            QStringLiteral("The transaction ended before it was committed."));
    // A joined part is committed with the whole transaction.
    if (!m_joined) {
        if (m_savepoint.isEmpty())
            m_engine.Commit();
        else
            m_engine.ReleaseSavepoint(m_savepoint);
    }
    m_pending = false;
}
