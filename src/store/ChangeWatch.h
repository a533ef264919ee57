#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;
class QThread;
class TDataBaseDataModule;
class TMainEventHandler;
class TManagmentViewEventHandler;
class TPostgresEngine;
class TStatisticsViewEventHandler;

// Brings the other officials' changes of a club database on a server to the views: while
// the store has one open, it listens for the announcements of its rows
// (TChangeAnnouncements), leaves out those of its own connection, gathers what arrives
// within GatherMs and hands it on as the events the views know from this program's own
// saves (a changed player as evPlayerModified, new and removed players, anything else as
// evUpdateAll), with "Updated by <user>" in the status line.
//
// It watches the connection too: one that breaks is told in the status line and tried
// again after 1, 2, 4 ... at most 30 seconds; whether the server answers is asked from
// another thread, so the window never waits. When it is back, the watch listens again
// and the views read everything again. StateChanged tells the window that what may be
// written changed. A database file needs none of this: nothing is announced between two
// programs on one file.
class TChangeWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int GatherMs = 100;
    static constexpr int LongestRetrySeconds = 30;
    // More changed players than this in one gathering are read again with everything.
    static constexpr int MostSinglePlayers = 20;
    static const QString LostText;
    static const QString BackText;

    TChangeWatch(TDataBaseDataModule& store, TMainEventHandler& mainEvents,
                 TManagmentViewEventHandler& managementEvents,
                 TStatisticsViewEventHandler& statisticsEvents);
    ~TChangeWatch() override;
    TChangeWatch(const TChangeWatch&) = delete;
    TChangeWatch& operator=(const TChangeWatch&) = delete;

    // True while changes of a server database are listened for.
    bool IsListening() const;
    // True while the connection is lost and being tried again.
    bool IsRetrying() const { return m_retrying; }
    // The wait before the next attempt, in seconds, while retrying.
    int RetrySeconds() const { return m_retrySeconds; }

signals:
    // The connection broke or came back.
    void StateChanged();

private:
    struct TChange {
        QString table;
        QString operation;
        QList<int> ids;
        bool many = false; // too many rows to name: read the table again
        QString user;
    };

    // The store opened or closed a database.
    void Attach();
    void Detach();
    // Listens on the store's connection and watches its socket.
    void Listen(TPostgresEngine& server);
    void ReadNotifications();
    void Deliver();
    void CheckConnection();
    void ConnectionLost();
    void ScheduleRetry();
    void TryAgain();
    void Probed(bool answers);
    static bool ParseChange(const QString& payload, TChange& change);

    TDataBaseDataModule& m_store;
    TMainEventHandler& m_mainEvents;
    TManagmentViewEventHandler& m_managementEvents;
    TStatisticsViewEventHandler& m_statisticsEvents;
    QSocketNotifier* m_notifier = nullptr;
    int m_ownPid = 0;
    QList<TChange> m_pending;
    QTimer m_gather;
    QTimer m_health;
    QTimer m_retry;
    QThread* m_probe = nullptr;
    bool m_retrying = false;
    int m_retrySeconds = 1;
};
