#include "store/ChangeAnnouncements.h"

#include "platform/DatabaseEngine.h"
#include "platform/DatabaseQuery.h"
#include "platform/DatabaseTransaction.h"
#include "platform/PalvaneError.h"
#include "store/ServerSchema.h"

const QString TChangeAnnouncements::Channel = QStringLiteral("palvane_changes");

bool TChangeAnnouncements::AreInstalled(TDatabaseEngine& engine) {
    // pg_trigger, unlike information_schema, shows the triggers to a reader as well.
    TDatabaseQuery query(
        engine, QStringLiteral("SELECT count(*) FROM pg_class c "
                               "WHERE c.relnamespace = current_schema()::regnamespace "
                               "AND c.relkind = 'r' AND c.relname NOT IN ('tblkivversion', 'tblhistory', "
                               "'tblhistoryfield', 'tbltrash', 'tbltrashrow') "
                               "AND NOT EXISTS (SELECT 1 FROM pg_trigger t WHERE t.tgrelid = "
                               "c.oid AND t.tgname = 'palvane_announce_update')"));
    return query.Next() && query.Int(0) == 0;
}

void TChangeAnnouncements::Install(TDatabaseEngine& engine) {
    TDatabaseTransaction transaction(engine);
    engine.Execute(TServerSchema::Script(QStringLiteral("announce-postgresql.sql")));
    transaction.Commit();
}

bool TChangeAnnouncements::EnsureInstalled(TDatabaseEngine& engine) {
    if (AreInstalled(engine))
        return true;
    try {
        Install(engine);
    } catch (const EPalvaneError&) {
        // Rolled back: the officials who may not make triggers go without live updates
        // until one who may opens the database.
        return false;
    }
    return true;
}
