#include "store/DataBaseDataModule.h"

#include "app/Glo.h"
#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "platform/DatabaseEngine.h"
#include "platform/DatabaseQuery.h"
#include "platform/DatabaseStamp.h"
#include "platform/DatabaseTransaction.h"
#include "platform/PalvaneError.h"
#include "platform/PasswordStore.h"
#include "platform/PostgresEngine.h"
#include "platform/ServerAddress.h"
#include "platform/SqlDialect.h"
#include "platform/SqliteEngine.h"
#include "store/ChangeAnnouncements.h"
#include "store/CheckedFiles.h"
#include "store/DatabaseCheck.h"
#include "store/DatabaseHousekeeping.h"
#include "store/HistoryRetention.h"
#include "store/ServerSchema.h"

#include <QDir>
#include <QScopeGuard>
#include <QFileInfo>
#include <QLocale>

// The operations live in one file per family: this one holds the connection, the files
// and the version table; DataBaseDataModulePlayers.cpp the clubs, teams and players;
// DataBaseDataModuleContacts.cpp the contacts and pictures; DataBaseDataModuleReference.cpp
// the reference data; DataBaseDataModuleVersions.cpp the row versions.

namespace {

const QString VersionInsert = QStringLiteral(
    "INSERT INTO tblKIVVersion (versionid, version_major, version_minor, version_release, "
    "version_build, date_installed ) VALUES (?, ?, ?, ?, ?, ? )");

// The build number of VersionText: from two places after the first 'd' (of "Build") to
// just before the closing parenthesis.
QString BuildNumberText() {
    const QString text = VersionText();
    const qsizetype d = text.indexOf(QLatin1Char('d'));
    if (d < 0 || text.size() < d + 3)
        return QString();
    return text.mid(d + 2, text.size() - 1 - (d + 2));
}

bool StoreIsOpen(const TDataBaseDataModule& store) {
    return store.IsOpen();
}

} // namespace

TDataBaseDataModule::TDataBaseDataModule() : m_engine(std::make_unique<TSqliteEngine>()) {
    // The global context cannot call into this folder; it asks through this function.
    TGlo::SetStoreOpenProbe(&StoreIsOpen);
}

TDataBaseDataModule::TDataBaseDataModule(const TKIVRegistry& registry) : TDataBaseDataModule() {
    m_registry = &registry;
}

TDataBaseDataModule::~TDataBaseDataModule() {
    CloseEngine();
}

const TKIVRegistry& TDataBaseDataModule::Registry() const {
    // Looked up at each use: the global context may be replaced while a store lives.
    return m_registry ? *m_registry : Glo().Registry();
}

// ---------------------------------------------------------------- connection and files

void TDataBaseDataModule::DataModuleCreate() {
    const TKIVRegistry& registry = Registry();
    TDatabaseHousekeeping::SeedDataRoot(TPaths::DataRoot(), TPaths::ShareDir(), registry);
    registry.WriteRoot(QString(), true);
    RunHouseKeeping();
    const QString root = TPaths::DataRoot();
    const QString active = registry.ReadActiveDatabase();
    // A server database is opened as it is: when the server cannot be reached, the user
    // is told so, rather than finding a local file open in its place.
    if (TServerAddress::IsServerText(active) || (!active.isEmpty() && QFileInfo(active).isFile()))
        OpenDatabaseFile(active);
    else if (QFileInfo(root + QStringLiteral("Data/KIVDB.kiv")).isFile())
        OpenDatabaseFile(root + QStringLiteral("Data/KIVDB.kiv"));
    else
        OpenDatabaseFile(root + QStringLiteral("Data/Demo DB.kiv"));
}

void TDataBaseDataModule::OpenDatabaseFile(const QString& path) {
    CloseDatabase();
    const bool server = TServerAddress::IsServerText(path);
    if (!server) {
        const QFileInfo file(path);
        if (!file.isFile())
            ThrowOpenError(path, QStringLiteral("the file does not exist."));
        if (!file.isReadable())
            ThrowOpenError(path, QStringLiteral("the file cannot be read (no permission)."));
    }
    m_engine = EngineFor(path, m_serverPassword);
    m_serverUser.clear();
    m_readOnly = false;
    // Looked at before opening: the opening itself may write the file.
    m_pagesRead = server || !TCheckedFiles(Registry()).IsUnchanged(path);
    m_history = false;
    try {
        // Read-write: SQLite rolls back what a crash left in the file's journal. The check
        // reads only, so a file that is not ours is left exactly as it was; one of ours made
        // before rows carried versions gains their columns.
        m_engine->Open(path);
        if (server && TServerSchema::IsEmpty(*m_engine)) {
            // Tables, reference rows and version rows: all of it or nothing.
            TDatabaseTransaction transaction(*m_engine);
            TServerSchema::Create(*m_engine);
            EnsureVersionTable();
            RecordProgramVersion();
            transaction.Commit();
        }
        TDatabaseCheck::Check(*m_engine, m_pagesRead);
        if (server) {
            TDatabaseQuery user(*m_engine, QStringLiteral("SELECT session_user"));
            m_serverUser = user.Next() ? user.Text(0) : QString();
            m_readOnly = !LoginCanWrite();
            // A database set up before the announcements gets them from an editor.
            if (!m_readOnly)
                TChangeAnnouncements::EnsureInstalled(*m_engine);
        }
        EnsureRowVersions();
        EnsureHistory();
    } catch (const EPalvaneError& error) {
        m_engine->Close();
        QString reason = TDatabaseCheck::Reason(m_engine->Dialect(), error.Message());
        if (server && reason.startsWith(QLatin1String("it is not a Palvane database (the program's")))
            reason = QStringLiteral("it is not a Palvane database and it is not empty: it holds "
                                    "other tables. Palvane sets up only an empty database.");
        ThrowOpenError(path, reason);
    }
    Registry().WriteActiveDatabase(server ? m_engine->FilePath() : path);
    // A reader's login records nothing.
    if (!m_readOnly) {
        EnsureVersionTable();
        RecordProgramVersion();
    }
    if (m_openObserver)
        m_openObserver();
}

bool TDataBaseDataModule::LoginCanWrite() {
    TPostgresEngine* server = ServerEngine();
    if (!server)
        return true;
    for (const char* table : {"tblPlayer", "tblTeam", "tblClub"})
        if (!server->CanWrite(QLatin1String(table)))
            return false;
    return true;
}

std::unique_ptr<TDatabaseEngine> TDataBaseDataModule::EngineFor(const QString& path,
                                                                const QString& password) {
    const std::optional<TServerAddress> server = TServerAddress::FromText(path);
    if (!server)
        return std::make_unique<TSqliteEngine>();
    auto engine = std::make_unique<TPostgresEngine>();
    // Else the one kept for the login: the keyring's, or the password file's, which libpq
    // would also read itself.
    engine->SetPassword(password.isEmpty() ? TPasswordStore().Read(*server) : password);
    return engine;
}

bool TDataBaseDataModule::IsServerDatabase() const {
    return m_engine->IsOpen() && TServerAddress::IsServerText(m_engine->FilePath());
}

TPostgresEngine* TDataBaseDataModule::ServerEngine() const {
    return m_engine->IsOpen() ? dynamic_cast<TPostgresEngine*>(m_engine.get()) : nullptr;
}

bool TDataBaseDataModule::IsConnectionLost() const {
    const TPostgresEngine* server = ServerEngine();
    return server && server->IsConnectionLost();
}

const QString TDataBaseDataModule::OpenErrorStart = QStringLiteral("Palvane cannot open the database");

void TDataBaseDataModule::ThrowOpenError(const QString& path, const QString& reason) {
    const std::optional<TServerAddress> server = TServerAddress::FromText(path);
    const QString name = server ? server->DisplayName() : QDir::toNativeSeparators(path);
    TDatabaseEngine::ThrowError(QStringLiteral("%1 \"%2\": %3").arg(OpenErrorStart, name, reason));
}

void TDataBaseDataModule::CloseEngine() {
    if (!m_engine->IsOpen())
        return;
    const QString path = m_engine->FilePath();
    const bool file = !IsServerDatabase();
    m_engine->Close();
    // A store outliving the global context has no settings left to record in.
    if (file && (m_registry || TGlo::Exists()))
        TCheckedFiles(Registry()).Remember(path);
}

void TDataBaseDataModule::CloseDatabase() {
    const bool wasOpen = m_engine->IsOpen();
    m_history = false;
    CloseEngine();
    if (wasOpen && m_openObserver)
        m_openObserver();
}

bool TDataBaseDataModule::IsOpen() const {
    return m_engine->IsOpen();
}

QString TDataBaseDataModule::DatabaseFile() const {
    return m_engine->FilePath();
}

bool TDataBaseDataModule::IsActiveDatabase(const QString& path) const {
    return path == Registry().ReadActiveDatabase();
}

QString TDataBaseDataModule::BuildConnectionString(const QString& path) {
    return TSqliteDialect().ConnectionString(path, TDatabaseEngine::TMode::ReadWrite);
}

QString TDataBaseDataModule::MakeDatabaseFileName(const QString& path) {
    return TDatabaseHousekeeping::MakeDatabaseFileName(path);
}

int TDataBaseDataModule::NextUniqueId(const QString& table, const QString& column) {
    // A server's ids come from sequences other sessions share; a file's are the highest
    // plus one, which stays so while this transaction holds the write lock and inserts
    // every id it asks for.
    if (!m_engine->InWholeTransaction() || ServerEngine())
        return ReadLastInt(m_engine->Dialect().NextId(table, column), {}, 1);
    const QString key = table + QLatin1Char('.') + column;
    auto next = m_nextIds.find(key);
    if (next == m_nextIds.end())
        next = m_nextIds.insert(key, ReadLastInt(m_engine->Dialect().NextId(table, column), {}, 1));
    return (*next)++;
}

void TDataBaseDataModule::RunHouseKeeping() {
    TDatabaseHousekeeping::Run(TPaths::DataRoot(), Registry());
}

void TDataBaseDataModule::RunInTransaction(const std::function<void()>& work) {
    TDatabaseTransaction transaction(*m_engine);
    work();
    transaction.Commit();
}

void TDataBaseDataModule::RunInWholeTransaction(const std::function<void()>& work) {
    const bool outermost = !m_engine->InTransaction();
    if (outermost) {
        m_nextIds.clear(); // counted in an earlier one
        m_bulkAdd = false; // of one rolled back
        m_reservedCity = m_reservedCountry = -2;
    }
    // The history's triggers make SQLite keep an undo journal for every statement; in
    // memory rather than in a temporary file, a large import takes half the time. Only
    // for the transaction: big sorts elsewhere still spill to disk.
    const bool file = !ServerEngine() && !m_engine->InTransaction();
    if (file)
        m_engine->Execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
    const auto restore = qScopeGuard([&] {
        try {
            if (file && m_engine->IsOpen())
                m_engine->Execute(QStringLiteral("PRAGMA temp_store = DEFAULT"));
        } catch (const EPalvaneError&) {
            // Only a setting for speed; the next open starts from the default again.
        }
    });
    TDatabaseTransaction transaction(*m_engine, TDatabaseTransaction::Whole);
    work();
    // Never committed without the history's triggers.
    if (outermost)
        EndBulkAdd();
    transaction.Commit();
}

void TDataBaseDataModule::ForEachRow(const QString& sql, const QVariantList& values,
                                     const std::function<void(const TDatabaseQuery&)>& each) {
    try {
        TDatabaseQuery query(*m_engine, sql, values);
        while (query.Next())
            each(query);
    } catch (const EPalvaneError& error) {
        RethrowClearly(error);
    }
}

void TDataBaseDataModule::Execute(const QString& sql, const QVariantList& values) {
    try {
        m_engine->Execute(sql, values);
    } catch (const EPalvaneError& error) {
        RethrowClearly(error);
    }
}

void TDataBaseDataModule::RethrowClearly(const EPalvaneError& error) const {
    if (IsConnectionLost())
        throw EPalvaneError(
            QStringLiteral("The connection to the server is lost, so this was not saved. "
                           "Palvane connects again by itself; try once more when the status "
                           "line says the connection is back.\n(%1)")
                .arg(error.Message()),
            error.ClassName());
    if (IsServerDatabase() &&
        m_engine->Dialect().Classify(error.Message()) == TSqlDialect::TErrorKind::Refused)
        throw EPalvaneError(QStringLiteral("The server refused the change: this login may only "
                                           "read the club's database. Nothing was saved.\n(%1)")
                                .arg(error.Message()),
                            error.ClassName());
    throw; // the exception being handled, of whatever kind it is
}

int TDataBaseDataModule::ReadLastInt(const QString& sql, const QVariantList& values, int fallback) {
    int result = fallback;
    ReadRow(sql, values, result,
            [](const TDatabaseQuery& query, int& value) { value = query.Int(0); });
    return result;
}

int TDataBaseDataModule::ReadCount(const QString& sql, const QVariantList& values) {
    return ReadLastInt(sql, values, 0);
}

// ---------------------------------------------------------------- version table

void TDataBaseDataModule::EnsureVersionTable() {
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    const QString moment = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                           locale.toString(now.time(), QLocale::LongFormat);
    // Looked up rather than tried: on a server, a failed statement would end the
    // transaction it ran in.
    const bool tableExists = VersionTableExists();
    if (tableExists && CountVersionRows(1, 0, 4) > 0)
        return; // nothing to write: a read-only database opens too
    TDatabaseTransaction transaction(*m_engine);
    if (!tableExists && IsServerDatabase())
        // New ids come from the key's sequence there (the dialect's NextId).
        Execute(QStringLiteral("CREATE TABLE tblKIVVersion ( versionid INTEGER GENERATED BY "
                               "DEFAULT AS IDENTITY CONSTRAINT PK_versionid PRIMARY KEY, "
                               "version_major TEXT, version_minor TEXT, version_release TEXT, "
                               "version_build TEXT, date_installed TEXT)"));
    else if (!tableExists)
        Execute(QStringLiteral("CREATE TABLE tblKIVVersion ( versionid INTEGER CONSTRAINT "
                               "PK_versionid PRIMARY KEY, version_major TEXT(4), version_minor "
                               "TEXT(4), version_release TEXT(4), version_build TEXT(4), "
                               "date_installed TEXT(32))"));
    InsertVersionRow(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("4"),
                     BuildNumberText(), moment);
    transaction.Commit();
}

bool TDataBaseDataModule::VersionTableExists() {
    TDatabaseQuery columns(*m_engine, m_engine->Dialect().ColumnsOfTable(),
                           {QStringLiteral("tblKIVVersion")});
    return columns.Next();
}

int TDataBaseDataModule::ReadDatabaseVersion() {
    int highest = 0;
    ForEachRow(
        QStringLiteral("SELECT version_major, version_minor, version_release FROM tblKIVVersion"),
        {}, [&](const TDatabaseQuery& query) {
            const int version = (QString::number(query.Int(0)) + QString::number(query.Int(1)) +
                                 QString::number(query.Int(2)))
                                    .toInt();
            highest = qMax(highest, version);
        });
    return highest;
}

void TDataBaseDataModule::RecordProgramVersion() {
    if (ReadDatabaseVersion() < 105)
        InsertCurrentVersionRow();
}

void TDataBaseDataModule::InsertCurrentVersionRow() {
    QString text = VersionText();
    const QString major = text.section(QLatin1Char('.'), 0, 0);
    text.remove(text.indexOf(major + QLatin1Char('.'), 0, Qt::CaseInsensitive), major.size() + 1);
    const QString minor = text.section(QLatin1Char('.'), 0, 0);
    text.remove(text.indexOf(minor + QLatin1Char('.'), 0, Qt::CaseInsensitive), minor.size() + 1);
    const QString release = text.section(QLatin1Char('('), 0, 0).trimmed();
    InsertVersionRow(major, minor, release, BuildNumberText(),
                     TDatabaseStamp::FromDateTime(QDateTime::currentDateTime()));
}

int TDataBaseDataModule::CountVersionRows(int major, int minor, int release) {
    return ReadCount(QStringLiteral("SELECT count(versionid) AS VersionCount FROM tblKIVVersion "
                                    "WHERE version_major=? AND version_minor=? AND "
                                    "version_release=?"),
                     {QString::number(major), QString::number(minor), QString::number(release)});
}

void TDataBaseDataModule::InsertVersionRow(const QString& major, const QString& minor,
                                           const QString& release, const QString& build,
                                           const QString& moment) {
    TDatabaseTransaction transaction(*m_engine);
    const int id = NextUniqueId(QStringLiteral("tblKIVVersion"), QStringLiteral("versionid"));
    Execute(VersionInsert, {id, major, minor, release, build, moment});
    transaction.Commit();
}
