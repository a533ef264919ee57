/*
 * Deletes history and trash records older than a cutoff, either directly or on a thread of its
 * own. Remove deletes child rows before their parent rows in one transaction and removes the
 * matching trash folders only after the commit. Start first waits for any earlier run, then hands
 * the engine to a new thread that opens, removes and destroys it. Wait joins that thread and
 * reports the count.
 */
#include "store/HistoryRetention.h"

#include "platform/DatabaseEngine.h"
#include "platform/DatabaseQuery.h"
#include "platform/DatabaseTransaction.h"
#include "platform/PalvaneError.h"

#include <QDir>
#include <QList>

// Joining here keeps the thread from outliving the object whose m_removed it writes.
THistoryRetention::~THistoryRetention() {
    Wait();
}

int THistoryRetention::Remove(TDatabaseEngine& engine, const QDateTime& before,
                              const QString& trashFolder) {
    // Fixed-width UTC text, so earlier moments also sort earlier when compared as strings.
    const QString cutoff = before.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
    QList<int> trashIds;
    int removed = 0;
    {
        TDatabaseTransaction transaction(engine);
        // The field rows are found through their parent history rows, so they must go before those
        // rows do.
        engine.Execute(QStringLiteral("DELETE FROM tblHistoryField WHERE historyid IN (SELECT "
                                      "historyid FROM tblHistory WHERE changed_at < ?)"),
                       {cutoff});
        engine.Execute(QStringLiteral("DELETE FROM tblHistory WHERE changed_at < ?"), {cutoff});
        // Read right after the tblHistory delete, so the count covers history entries only, not
        // their fields.
        removed = int(engine.ChangedRows());
        {
            // The ids are collected before tblTrash is cleared, because afterwards they can no
            // longer be selected.
            TDatabaseQuery query(engine,
                                 QStringLiteral("SELECT trashid FROM tblTrash WHERE deleted_at < "
                                                "? ORDER BY trashid"),
                                 {cutoff});
            while (query.Next())
                trashIds << query.Int(0);
        }
        engine.Execute(QStringLiteral("DELETE FROM tblTrashRow WHERE trashid IN (SELECT trashid "
                                      "FROM tblTrash WHERE deleted_at < ?)"),
                       {cutoff});
        engine.Execute(QStringLiteral("DELETE FROM tblTrash WHERE deleted_at < ?"), {cutoff});
        transaction.Commit();
    }
    // If any statement throws, the commit is never reached and no folder is removed.
    for (int id : trashIds)
        QDir(trashFolder + QString::number(id)).removeRecursively();
    return removed;
}

void THistoryRetention::Start(std::unique_ptr<TDatabaseEngine> engine, const QString& database,
                              const QDateTime& before, const QString& trashFolder) {
    Wait();
    // Reset before the thread starts, so a run that fails leaves -1 for Wait to report.
    m_removed = -1;
    m_thread = std::thread([this, engine = std::move(engine), database, before,
                            trashFolder]() mutable {
        try {
            engine->Open(database);
            m_removed = Remove(*engine, before, trashFolder);
        } catch (const EPalvaneError&) {
            // Tried again at the next start; nothing is lost by waiting.
        }
        // A connection ends in the thread that made it.
        engine.reset();
    });
}

int THistoryRetention::Wait() {
    if (m_thread.joinable())
        m_thread.join();
    return m_removed;
}
