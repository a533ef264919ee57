#pragma once

#include <QDateTime>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

class TDatabaseEngine;

// Removes what the history keeps longer than its days: the history entries and the
// deleted players and teams (with their files in the trash folder) recorded before a
// moment. Start runs it in a thread of its own on a connection of its own.
class THistoryRetention {
public:
    // The days the history is kept unless the settings say otherwise.
    static constexpr int DefaultDays = 730;

    THistoryRetention() = default;
    ~THistoryRetention();
    THistoryRetention(const THistoryRetention&) = delete;
    THistoryRetention& operator=(const THistoryRetention&) = delete;

    // Removes in one transaction; the trash files after it. Gives the history entries
    // removed.
    static int Remove(TDatabaseEngine& engine, const QDateTime& before, const QString& trashFolder);

    // Opens the database on the engine (which the thread owns from then on) and removes.
    void Start(std::unique_ptr<TDatabaseEngine> engine, const QString& database,
               const QDateTime& before, const QString& trashFolder);
    // Waits for the thread; the entries it removed, -1 when it failed or none ran.
    int Wait();

private:
    std::thread m_thread;
    std::atomic_int m_removed{-1};
};
