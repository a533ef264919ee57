/*
 * Turns a server database's change announcements into the views' own events and keeps the server
 * connection alive. Attach runs on every open or close of the store. On a server engine, Listen
 * subscribes to the channel, records this connection's backend pid and watches the socket.
 * Notifications from the socket or the 500 ms health timer are parsed into m_pending. The first
 * one starts the single-shot gather timer, and Deliver turns the batch into broadcasts. A broken
 * connection switches to retrying: m_retrying is true, the notifier is gone, and a worker thread
 * pings the server. Probed reconnects or doubles the wait.
 */
#include "store/ChangeWatch.h"

#include "app/EventCode.h"
#include "app/MainEventHandler.h"
#include "app/ManagmentViewEventHandler.h"
#include "app/StatisticsViewEventHandler.h"
#include "model/PlayerInfo.h"
#include "platform/DatabaseQuery.h"
#include "platform/PalvaneError.h"
#include "platform/PostgresEngine.h"
#include "store/ChangeAnnouncements.h"
#include "store/DataBaseDataModule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QThread>

#include <atomic>
#include <memory>
#include <utility>

const QString TChangeWatch::LostText =
    QStringLiteral("Connection to the server lost; retrying...");
const QString TChangeWatch::BackText = QStringLiteral("Connection to the server is back");

namespace {

// How often the connection is looked at besides its socket: a statement of the store's
// own may find it broken, or read announcements along with its rows, while nothing more
// arrives on the socket.
const int HealthMs = 500;

} // namespace

TChangeWatch::TChangeWatch(TDataBaseDataModule& store, TMainEventHandler& mainEvents,
                           TManagmentViewEventHandler& managementEvents,
                           TStatisticsViewEventHandler& statisticsEvents)
    : m_store(store), m_mainEvents(mainEvents), m_managementEvents(managementEvents),
      m_statisticsEvents(statisticsEvents) {
    // The gather timer is single-shot, so a batch closes GatherMs after its first change.
    m_gather.setSingleShot(true);
    m_gather.setInterval(GatherMs);
    connect(&m_gather, &QTimer::timeout, this, &TChangeWatch::Deliver);
    m_health.setInterval(HealthMs);
    connect(&m_health, &QTimer::timeout, this, &TChangeWatch::ReadNotifications);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &TChangeWatch::TryAgain);
    // Each open or close of a database re-attaches; the direct call covers one that is already
    // open.
    m_store.SetOpenObserver([this] { Attach(); });
    Attach();
}

TChangeWatch::~TChangeWatch() {
    // The observer is cleared first, so the store never calls back into a destroyed watch.
    m_store.SetOpenObserver({});
    if (m_probe) {
        // The answer has no one to go to any more.
        m_probe->disconnect(this);
        m_probe->wait();
        delete m_probe;
    }
    Detach();
}

bool TChangeWatch::IsListening() const {
    return m_notifier != nullptr;
}

void TChangeWatch::Attach() {
    // Detach clears m_retrying, so the old state is kept to emit StateChanged only on a real
    // change. For example, a store closed while retrying becomes not retrying and emits once.
    const bool wasRetrying = m_retrying;
    Detach();
    // A database file has no server engine and stays unattached.
    if (TPostgresEngine* server = m_store.ServerEngine()) {
        try {
            Listen(*server);
        } catch (const EPalvaneError&) {
            // A connection that broke at once is tried again like any other.
            if (m_store.IsConnectionLost())
                ConnectionLost();
        }
    }
    if (wasRetrying != m_retrying)
        emit StateChanged();
}

void TChangeWatch::Detach() {
    delete m_notifier;
    m_notifier = nullptr;
    m_pending.clear();
    m_gather.stop();
    m_health.stop();
    m_retry.stop();
    m_retrying = false;
    m_retrySeconds = 1;
    // Each attach starts from a clean state: no notifier, no batch, no timers, a first wait of one
    // second.
    m_ownPid = 0;
}

void TChangeWatch::Listen(TPostgresEngine& server) {
    server.Listen(TChangeAnnouncements::Channel);
    {
        // What this program itself changes reaches its views on their own.
        TDatabaseQuery query(server, QStringLiteral("SELECT pg_backend_pid()"));
        // Without a row the pid is 0.
        m_ownPid = query.Next() ? query.Int(0) : 0;
    }
    // The notifier fires whenever the connection's socket has data.
    m_notifier = new QSocketNotifier(qintptr(server.Socket()), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TChangeWatch::ReadNotifications);
    m_health.start();
}

void TChangeWatch::ReadNotifications() {
    TPostgresEngine* server = m_store.ServerEngine();
    // While retrying, the connection is left unread until Probed reattaches it.
    if (!server || m_retrying)
        return;
    for (const TPostgresEngine::TNotification& notification : server->TakeNotifications()) {
        TChange change;
        if (notification.channel != TChangeAnnouncements::Channel ||
            notification.senderPid == m_ownPid || !ParseChange(notification.payload, change))
            continue;
        m_pending.append(change);
    }
    // A running gather is not restarted, so later arrivals join the open batch instead of delaying
    // it.
    if (!m_pending.isEmpty() && !m_gather.isActive())
        m_gather.start();
    // Reading may be what reveals a broken connection.
    CheckConnection();
}

bool TChangeWatch::ParseChange(const QString& payload, TChange& change) {
    const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8());
    if (!document.isObject())
        return false;
    const QJsonObject object = document.object();
    // The table name is lower-cased for Deliver's comparison with "tblplayer".
    change.table = object.value(QLatin1String("table")).toString().toLower();
    change.operation = object.value(QLatin1String("operation")).toString();
    change.user = object.value(QLatin1String("user")).toString();
    const QJsonValue ids = object.value(QLatin1String("ids"));
    // A missing or null ids value is no array and means many rows. For example,
    // {"table":"TBLPLAYER","operation":"UPDATE","ids":[3,7]} gives table "tblplayer", many false
    // and ids 3 and 7.
    change.many = !ids.isArray();
    for (const QJsonValue& id : ids.toArray())
        change.ids.append(id.toInt());
    return !change.table.isEmpty();
}

void TChangeWatch::Deliver() {
    // The batch is emptied before broadcasting, so changes arriving during the broadcasts start a
    // new gathering.
    const QList<TChange> changes = std::exchange(m_pending, {});
    if (changes.isEmpty() || !m_store.IsOpen())
        return;
    QStringList users;
    bool everything = false;
    bool added = false;
    bool deleted = false;
    QList<int> modified;
    for (const TChange& change : changes) {
        if (!change.user.isEmpty() && !users.contains(change.user))
            users << change.user;
        // Teams, the club, contacts, links and reference rows show in many places; a
        // player's own row has events of its own.
        if (change.table != QLatin1String("tblplayer") || change.many)
            everything = true;
        else if (change.operation == QLatin1String("INSERT"))
            added = true;
        else if (change.operation == QLatin1String("DELETE"))
            deleted = true;
        else
            for (int id : change.ids)
                if (!modified.contains(id))
                    modified.append(id);
    }
    // For example, 21 distinct modified players become one evUpdateAll instead of 21 reads.
    if (modified.size() > MostSinglePlayers)
        everything = true;
    try {
        if (everything) {
            m_mainEvents.Broadcast(evUpdateAll);
        } else {
            if (added)
                m_mainEvents.Broadcast(evPlayerAdded);
            if (deleted)
                m_managementEvents.Broadcast(evPlayerDeleted);
            // A player re-read under another id no longer exists and is announced as deleted.
            for (int id : modified) {
                TPlayerInfo fresh;
                m_store.GetPlayer(id, fresh);
                if (fresh.playerid == id)
                    BroadcastPlayer(m_managementEvents, evPlayerModified, &fresh);
                else
                    m_managementEvents.Broadcast(evPlayerDeleted);
            }
            // Added players reach the Statistics view through evPlayerAdded on the main
            // dispatcher.
            if (deleted || !modified.isEmpty())
                m_statisticsEvents.Broadcast(evReload);
        }
        if (!users.isEmpty())
            BroadcastText(m_mainEvents, evStatusText,
                          QStringLiteral("Updated by %1").arg(users.join(QStringLiteral(", "))));
    } catch (const EPalvaneError&) {
        // Read while the connection broke: it is tried again, and everything read then.
        CheckConnection();
        // A broken connection is retried and read in full on return; any other error propagates.
        if (!m_retrying)
            throw;
    }
}

void TChangeWatch::CheckConnection() {
    if (!m_retrying && m_store.IsConnectionLost())
        ConnectionLost();
}

void TChangeWatch::ConnectionLost() {
    delete m_notifier;
    m_notifier = nullptr;
    m_pending.clear();
    m_gather.stop();
    m_health.stop();
    // Retrying starts with a one-second wait.
    m_retrying = true;
    m_retrySeconds = 1;
    BroadcastText(m_mainEvents, evStatusText, LostText);
    emit StateChanged();
    ScheduleRetry();
}

void TChangeWatch::ScheduleRetry() {
    // The wait is given in seconds and the timer is single-shot.
    m_retry.start(m_retrySeconds * 1000);
}

void TChangeWatch::TryAgain() {
    TPostgresEngine* server = m_store.ServerEngine();
    // Only one probe runs at a time.
    if (!server || m_probe)
        return;
    // Asked from another thread: an unreachable host may keep it waiting for seconds.
    auto answers = std::make_shared<std::atomic_bool>(false);
    m_probe = QThread::create(
        [address = server->FilePath(), answers] { *answers = TPostgresEngine::Ping(address); });
    connect(m_probe, &QThread::finished, this, [this, answers] {
        m_probe->wait();
        delete m_probe;
        m_probe = nullptr;
        Probed(*answers);
    });
    m_probe->start();
}

void TChangeWatch::Probed(bool answers) {
    TPostgresEngine* server = m_store.ServerEngine();
    // A detach or an earlier success while the probe ran ends the retrying.
    if (!m_retrying || !server)
        return;
    bool back = false;
    // Reconnecting is only attempted when the ping answered.
    if (answers && server->Reconnect()) {
        try {
            Listen(*server);
            back = true;
        } catch (const EPalvaneError&) {
            delete m_notifier;
            m_notifier = nullptr;
            m_health.stop();
        }
    }
    if (!back) {
        // The wait doubles: 1, 2, 4, 8, 16, then 30 seconds, where 32 is capped.
        m_retrySeconds = qMin(m_retrySeconds * 2, LongestRetrySeconds);
        ScheduleRetry();
        return;
    }
    m_retrying = false;
    m_retrySeconds = 1;
    BroadcastText(m_mainEvents, evStatusText, BackText);
    emit StateChanged();
    try {
        // What the others changed meanwhile.
        m_mainEvents.Broadcast(evUpdateAll);
    } catch (const EPalvaneError&) {
        CheckConnection();
        if (!m_retrying)
            throw;
    }
}
