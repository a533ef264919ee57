#include "store/ServerTransfer.h"

#include "platform/DatabaseFileCopy.h"
#include "platform/DatabaseQuery.h"
#include "platform/DatabaseTransaction.h"
#include "platform/PalvaneError.h"
#include "platform/PostgresEngine.h"
#include "platform/ServerProbe.h"
#include "platform/SqliteEngine.h"
#include "store/DatabaseCheck.h"
#include "store/DatabaseFiles.h"
#include "store/HistorySchema.h"
#include "store/ServerSchema.h"
#include "store/TemporaryDatabaseFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace {

// The version table of a file, as the store makes it when it first opens one.
const QString FileVersionTable = QStringLiteral(
    "CREATE TABLE tblKIVVersion ( versionid INTEGER CONSTRAINT PK_versionid PRIMARY KEY, "
    "version_major TEXT(4), version_minor TEXT(4), version_release TEXT(4), "
    "version_build TEXT(4), date_installed TEXT(32))");

QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Runs work; a failure other than a Cancel comes out as a message that starts with what
// was being done and ends with what that means for the target.
void Explained(const QString& doing, const QString& nothing, const std::function<void()>& work) {
    try {
        work();
    } catch (const EPalvaneError& error) {
        if (error.ClassName() == TDatabaseCopy::CancelledClass ||
            error.ClassName() == TServerTransfer::OthersConnectedClass)
            throw;
        throw EPalvaneError(QStringLiteral("%1: %2 %3").arg(doing, error.Message(), nothing),
                            error.ClassName());
    }
}

std::unique_ptr<TPostgresEngine> Connect(const TServerAddress& address, const QString& password,
                                         TDatabaseEngine::TMode mode) {
    auto engine = std::make_unique<TPostgresEngine>();
    engine->SetPassword(password);
    engine->Open(address.Text(), mode);
    return engine;
}

void FailWithOthers(const TServerAddress& target, const QStringList& others) {
    throw EPalvaneError(
        QStringLiteral("Palvane cannot restore into %1 while other officials are connected to "
                       "it: %2. Ask them to close Palvane or to open another database, then "
                       "try again. Nothing was restored.")
            .arg(target.DisplayName(), others.join(QStringLiteral(", "))),
        TServerTransfer::OthersConnectedClass);
}

} // namespace

const QString TServerTransfer::OthersConnectedClass = QStringLiteral("EOthersConnected");

void TServerTransfer::Upload(const QString& file, const TServerAddress& target,
                             const QString& password, const TStep& step) {
    const QString doing =
        QStringLiteral("Palvane could not upload the club to %1").arg(target.DisplayName());
    const QString nothing = QStringLiteral("Nothing was uploaded.");

    // Only into an empty database: the connection test says what is wrong with another.
    const TServerProbe probe(TDatabaseCheck::ProgramTableNames());
    const TServerProbe::TResult verdict = probe.Run(target, password);
    if (verdict.verdict == TServerProbe::TVerdict::PalvaneDatabase ||
        verdict.verdict == TServerProbe::TVerdict::ForeignDatabase)
        throw EPalvaneError(QStringLiteral("%1 Palvane uploads a club only into an empty "
                                           "database. %2")
                                .arg(verdict.message, nothing),
                            QStringLiteral("EDatabaseError"));
    if (verdict.verdict != TServerProbe::TVerdict::EmptyDatabase)
        throw EPalvaneError(QStringLiteral("%1 %2").arg(verdict.message, nothing),
                            QStringLiteral("EDatabaseError"));

    Explained(doing, nothing, [&] {
        TSqliteEngine source;
        source.Open(file, TDatabaseEngine::TMode::ReadOnly);
        // One read transaction: the rows are one state of the file even while the program
        // (or another) writes to it.
        source.Execute(QStringLiteral("BEGIN"));
        const std::unique_ptr<TPostgresEngine> server =
            Connect(target, password, TDatabaseEngine::TMode::ReadWrite);
        TDatabaseTransaction transaction(*server);
        // Someone may have set it up since the test.
        if (!TServerSchema::IsEmpty(*server))
            TDatabaseEngine::ThrowError(QStringLiteral("the database is no longer empty; Palvane "
                                                       "uploads a club only into an empty "
                                                       "database."));
        // The history's triggers come when the program first opens the database, so the
        // rows copied here are not recorded as new.
        const QStringList indexes = TServerSchema::CreateTablesIndexesLater(
            *server, {QStringLiteral("schema-postgresql.sql"),
                      QStringLiteral("history-postgresql.sql")});
        TDatabaseCopy copy(source, *server);
        copy.SetStep(step);
        copy.Copy();
        for (const QString& index : indexes)
            server->Execute(index);
        TServerSchema::SetSequencesPastHighestIds(*server);
        transaction.Commit();
        source.Execute(QStringLiteral("COMMIT"));
    });
}

void TServerTransfer::Backup(const TServerAddress& source, const QString& password,
                             const QString& target, bool replace, const TStep& step) {
    const QString doing =
        QStringLiteral("Palvane could not back up %1").arg(source.DisplayName());
    const QString nothing = QStringLiteral("No backup was written.");
    if (!replace && QFileInfo::exists(target))
        throw EPalvaneError(QStringLiteral("The file %1 already exists.")
                                .arg(Quoted(QDir::toNativeSeparators(target))),
                            QStringLiteral("EInOutError"));
    Explained(doing, nothing, [&] {
        const std::unique_ptr<TPostgresEngine> server =
            Connect(source, password, TDatabaseEngine::TMode::ReadOnly);
        // One snapshot for every table: what others commit meanwhile is not seen at all.
        server->Execute(
            QStringLiteral("BEGIN TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY"));
        TTemporaryDatabaseFile temporary(target);
        {
            TSqliteEngine file;
            file.Open(temporary.Path());
            TDatabaseTransaction transaction(file);
            for (const QString& statement :
                 TServerSchema::Statements(TServerSchema::Script(QStringLiteral("schema.sql"))))
                file.Execute(statement);
            file.Execute(FileVersionTable);
            THistorySchema::CreateTables(file, false);
            TDatabaseCopy copy(*server, file);
            copy.SetStep(step);
            copy.Copy();
            transaction.Commit();
        }
        server->Execute(QStringLiteral("COMMIT"));
        temporary.PlaceAt(target, replace);
        SetFileDate(target, QDateTime::currentDateTime());
    });
}

QStringList TServerTransfer::OtherOfficials(TDatabaseEngine& server) {
    QStringList names;
    TDatabaseQuery query(server,
                         QStringLiteral("SELECT DISTINCT usename FROM pg_stat_activity "
                                        "WHERE datname = current_database() "
                                        "AND application_name = ? AND pid <> pg_backend_pid() "
                                        "ORDER BY 1"),
                         {QStringLiteral("Palvane")});
    while (query.Next())
        names << query.Text(0);
    return names;
}

void TServerTransfer::Restore(const QString& backup, const TServerAddress& target,
                              const QString& password, const TStep& step) {
    const QString nothing = QStringLiteral("Nothing was restored.");
    // The backup is read from a copy of its own: a journal a crash left beside it is
    // rolled back there, and the chosen file stays as it is.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw EPalvaneError(QStringLiteral("Palvane cannot make a temporary folder. %1")
                                .arg(nothing),
                            QStringLiteral("EInOutError"));
    const QString copyPath = folder.filePath(QStringLiteral("restore.kiv"));
    TSqliteEngine file;
    try {
        if (!QFileInfo(backup).isFile())
            TDatabaseEngine::ThrowError(QStringLiteral("unable to open database file"));
        TDatabaseFileCopy::Copy(backup, copyPath);
        file.Open(copyPath);
        TDatabaseCheck::Check(file);
    } catch (const EPalvaneError& error) {
        throw EPalvaneError(QStringLiteral("Palvane cannot restore %1: %2 %3")
                                .arg(Quoted(QFileInfo(backup).fileName()),
                                     TDatabaseCheck::Reason(file.Dialect(), error.Message()),
                                     nothing),
                            error.ClassName());
    }

    const QString doing =
        QStringLiteral("Palvane could not restore into %1").arg(target.DisplayName());
    Explained(doing, nothing, [&] {
        const std::unique_ptr<TPostgresEngine> server =
            Connect(target, password, TDatabaseEngine::TMode::ReadWrite);
        TDatabaseCheck::Check(*server);
        QStringList others = OtherOfficials(*server);
        if (!others.isEmpty())
            FailWithOthers(target, others);
        TDatabaseTransaction transaction(*server);
        // No one writes meanwhile; and whoever came in since the look above is seen now.
        server->Execute(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE")
                            .arg(TDatabaseCopy::Tables().join(QStringLiteral(", "))));
        others = OtherOfficials(*server);
        if (!others.isEmpty())
            FailWithOthers(target, others);
        // The backup's own history comes with its rows; emptying and filling the tables
        // is not recorded.
        THistorySchema::CreateTables(*server, true);
        THistorySchema::SetRecording(*server, true, false);
        TDatabaseCopy copy(file, *server);
        copy.SetStep(step);
        copy.EmptyTarget();
        copy.Copy();
        TServerSchema::SetSequencesPastHighestIds(*server);
        transaction.Commit();
    });
}
