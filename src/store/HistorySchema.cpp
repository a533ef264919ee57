/*
 * Builds and installs change-history triggers for a fixed list of tables, on a file (SQLite) or on
 * a server (PostgreSQL). Tracked gives, per table, SQL expressions with "$" for the changed row.
 * Row swaps in NEW, OLD or r, and SqliteTrigger or PostgresTrigger splice the results into trigger
 * text. A file gets three triggers per table, built from the columns the catalogue lists; a server
 * gets one plpgsql function and trigger per table, which reads the whole row as JSON. Each trigger
 * writes one tblHistory row and then its changed fields into tblHistoryField, and recording is
 * switched by tblHistorySession on a file and by the palvane.history setting on a server.
 */
#include "store/HistorySchema.h"

#include "platform/DatabaseEngine.h"
#include "platform/DatabaseQuery.h"
#include "platform/DatabaseTransaction.h"
#include "platform/SqlDialect.h"
#include "store/DatabaseCheck.h"
#include "store/ServerSchema.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace {

// One table whose changes are recorded. The expressions read the changed row as "$"
// (NEW or OLD on a file, the row variable r on a server): the id the history names the
// row by, the player, team or club it belongs to, a label, and for a link row one more
// field taken from the row it links (the contact's text, the picture's description).
struct TTracked {
    const char* table;
    const char* recordId;
    const char* ownerKind;
    const char* ownerId;
    const char* label;
    const char* extraField = nullptr;
    const char* extraValue = nullptr;
};

// A contact belongs to the first link that names it, tried in the order player, team, club; with
// no link its kind is the empty text.
constexpr const char* ContactOwnerKind =
    "CASE WHEN EXISTS (SELECT 1 FROM tblPlayer_x_Contact WHERE contactid = $.contactid) THEN "
    "'player' WHEN EXISTS (SELECT 1 FROM tblTeam_x_Contact WHERE contactid = $.contactid) THEN "
    "'team' WHEN EXISTS (SELECT 1 FROM tblClub_x_Contact WHERE contactid = $.contactid) THEN "
    "'club' ELSE '' END";
// The matching owner id: the smallest id in the first link table that names the contact, or NULL
// when none does. COALESCE keeps the same order as ContactOwnerKind.
constexpr const char* ContactOwnerId =
    "COALESCE((SELECT min(playerid) FROM tblPlayer_x_Contact WHERE contactid = $.contactid), "
    "(SELECT min(teamid) FROM tblTeam_x_Contact WHERE contactid = $.contactid), "
    "(SELECT min(clubid) FROM tblClub_x_Contact WHERE contactid = $.contactid))";
constexpr const char* ContactTypeOfRow =
    "(SELECT min(usertypetext) FROM tblContactType WHERE contacttypeid = $.contacttypeid)";
// The same type text as ContactTypeOfRow, reached from a link row through its linked contact.
constexpr const char* ContactTypeOfLink =
    "(SELECT min(t.usertypetext) FROM tblContact c, tblContactType t WHERE c.contactid = "
    "$.contactid AND t.contacttypeid = c.contacttypeid)";
constexpr const char* ContactContent =
    "(SELECT min(content) FROM tblContact WHERE contactid = $.contactid)";

// The triggers are made in this order, and IsInstalled expects the size of this list times the
// triggers per table. A link row is recorded under the linked row's id with its player, team or
// club as owner; for example, a tblPlayer_x_Team row is recorded under its teamid with the player
// as owner. Reference tables have no owner: their kind is '' and their id is NULL.
const std::array<TTracked, 20> Tracked = {{
    {"tblPlayer", "$.playerid", "'player'", "$.playerid", "''"},
    {"tblTeam", "$.teamid", "'team'", "$.teamid", "''"},
    {"tblClub", "$.clubid", "'club'", "$.clubid", "''"},
    {"tblContact", "$.contactid", ContactOwnerKind, ContactOwnerId, ContactTypeOfRow},
    {"tblPictures", "$.pictureid",
     "CASE WHEN EXISTS (SELECT 1 FROM tblPlayer_x_Picture WHERE pictureid = $.pictureid) THEN "
     "'player' ELSE '' END",
     "(SELECT min(playerid) FROM tblPlayer_x_Picture WHERE pictureid = $.pictureid)", "''"},
    {"tblPlayer_x_Team", "$.teamid", "'player'", "$.playerid",
     "(SELECT min(teamname) FROM tblTeam WHERE teamid = $.teamid)"},
    {"tblPlayer_x_Contact", "$.contactid", "'player'", "$.playerid", ContactTypeOfLink,
     "content", ContactContent},
    {"tblTeam_x_Contact", "$.contactid", "'team'", "$.teamid", ContactTypeOfLink, "content",
     ContactContent},
    {"tblClub_x_Contact", "$.contactid", "'club'", "$.clubid", ContactTypeOfLink, "content",
     ContactContent},
    {"tblPlayer_x_Picture", "$.pictureid", "'player'", "$.playerid", "''", "description",
     "(SELECT min(description) FROM tblPictures WHERE pictureid = $.pictureid)"},
    {"tblCountry_x_City", "$.cityid", "''", "NULL", "''"},
    {"tblCountry", "$.countryid", "''", "NULL", "''"},
    {"tblCity", "$.cityid", "''", "NULL", "''"},
    {"tblContactType", "$.contacttypeid", "''", "NULL", "''"},
    {"tblContactLocation", "$.contactlocationid", "''", "NULL", "''"},
    {"tblGameType", "$.gametypeid", "''", "NULL", "''"},
    {"tblArenaCourt", "$.courtid", "''", "NULL", "''"},
    {"tblGameEventType", "$.gameeventtypeid", "''", "NULL", "''"},
    {"tblAmericanState", "$.americanstatesid", "''", "NULL", "''"},
    {"tblCalenderEvent", "$.calendereventid", "''", "NULL", "''"},
}};

// Not history: the version bookkeeping and the picture's bytes.
const QSet<QString> Untracked = {QStringLiteral("row_version"), QStringLiteral("changed_by"),
                                 QStringLiteral("changed_at"), QStringLiteral("picture")};

// Puts the row name in place of every "$": "$.playerid" with "OLD" gives "OLD.playerid".
QString Row(const char* expression, const QString& row) {
    return QString::fromLatin1(expression).replace(QLatin1Char('$'), row);
}

QString Name(const char* name) {
    return QString::fromLatin1(name);
}

// The table's columns the history records, as the catalogue names them (lower case).
QStringList TrackedColumns(TDatabaseEngine& engine, const QString& table) {
    QStringList columns;
    // The names are spliced into trigger SQL, so only names IsPlainName accepts are kept. The
    // Postgres function drops the same four untracked names by its own literal list.
    TDatabaseQuery query(engine, engine.Dialect().ColumnsOfTable(), {table});
    while (query.Next())
        if (const QString column = query.Text(0);
            !Untracked.contains(column) && TDatabaseEngine::IsPlainName(column))
            columns << column;
    return columns;
}

// Builds the SQLite trigger palvane_history_<table>_<action> for "insert", "update" or "delete".
// An insert has no old side and a delete has no new side, so those values are NULL. The row
// expressions read OLD on a delete and NEW otherwise.
QString SqliteTrigger(const TTracked& tracked, const QStringList& columns, bool versioned,
                      const QString& action) {
    const QString table = Name(tracked.table);
    const bool inserted = action == QLatin1String("insert");
    const bool deleted = action == QLatin1String("delete");
    const QString row = deleted ? QStringLiteral("OLD") : QStringLiteral("NEW");
    QStringList fields;
    QStringList changed;
    for (const QString& column : columns) {
        const QString oldValue =
            inserted ? QStringLiteral("NULL") : QStringLiteral("CAST(OLD.%1 AS TEXT)").arg(column);
        const QString newValue =
            deleted ? QStringLiteral("NULL") : QStringLiteral("CAST(NEW.%1 AS TEXT)").arg(column);
        fields << QStringLiteral("SELECT '%1' AS f, %2 AS o, %3 AS n").arg(column, oldValue, newValue);
        // An empty text and no value are the same to the user.
        changed << QStringLiteral("COALESCE(CAST(OLD.%1 AS TEXT), '') <> COALESCE(CAST(NEW.%1 AS "
                                  "TEXT), '')")
                       .arg(column);
    }
    // The extra field is a value read from the linked row, not a column. On a delete it is the old
    // value; otherwise it is the new one, and the other side is NULL.
    if (tracked.extraField) {
        const QString value = QStringLiteral("CAST(%1 AS TEXT)").arg(Row(tracked.extraValue, row));
        fields << QStringLiteral("SELECT '%1' AS f, %2 AS o, %3 AS n")
                      .arg(Name(tracked.extraField), deleted ? value : QStringLiteral("NULL"),
                           deleted ? QStringLiteral("NULL") : value);
    }
    // With no session row, min() gives NULL, and NULL IS NOT 0 holds, so recording is on unless
    // the flag is 0.
    QString when = QStringLiteral("(SELECT min(recording) FROM tblHistorySession) IS NOT 0");
    // An update that leaves every tracked column the same, counting NULL and '' as equal, fires
    // nothing, so saving an unchanged record adds no history.
    if (action == QLatin1String("update"))
        when += QStringLiteral(" AND (%1)").arg(changed.join(QStringLiteral(" OR ")));
    const QString editor = QStringLiteral("(SELECT min(editor) FROM tblHistorySession)");
    // On a versioned table, an insert or update is credited to the row's own changed_by, then to
    // the session editor, then to ''. A delete only has OLD.changed_by, the previous writer, so it
    // takes the session editor.
    const QString who = versioned && !deleted
                            ? QStringLiteral("COALESCE(NULLIF(NEW.changed_by, ''), %1, '')").arg(editor)
                            : QStringLiteral("COALESCE(%1, '')").arg(editor);
    // Only fields whose text differs get a row: an insert leaves out NULL or empty columns, and a
    // delete does the same.
    const QString filter = QStringLiteral("COALESCE(o, '') <> COALESCE(n, '')");
    // The first arg call fills %1 to %8 in one pass, and the second fills the %9, %10 and %11 left
    // over. strftime's %Y, %M and the like are not numbered markers, so both calls leave them
    // alone. The field rows take their historyid as max(historyid), which is the row inserted just
    // before in the same trigger.
    return QStringLiteral(
               "CREATE TRIGGER palvane_history_%1_%2 AFTER %3 ON %1 WHEN %4 BEGIN "
               "INSERT INTO tblHistory (changed_at, changed_by, action, table_name, record_id, "
               "owner_kind, owner_id, label) VALUES (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), "
               "%5, '%2', '%1', %6, %7, %8, COALESCE(%9, '')); "
               "INSERT INTO tblHistoryField (historyid, field, old_value, new_value) "
               "SELECT (SELECT max(historyid) FROM tblHistory), f, o, n FROM (%10) WHERE %11; "
               "END")
        .arg(table, action, action.toUpper(), when, who,
             QStringLiteral("CAST(%1 AS INTEGER)").arg(Row(tracked.recordId, row)),
             Row(tracked.ownerKind, row),
             QStringLiteral("CAST(%1 AS INTEGER)").arg(Row(tracked.ownerId, row)))
        .arg(Row(tracked.label, row), fields.join(QStringLiteral(" UNION ALL ")), filter);
}

// The function and trigger names use the lower-cased table, matching how PostgreSQL folds unquoted
// names; table_name keeps the Tracked spelling. The $history$ quoting lets the body keep its own
// quotes undoubled.
QString PostgresTrigger(const TTracked& tracked) {
    const QString table = Name(tracked.table).toLower();
    QString extra;
    // The extra value is added after the no-change check, and only to a side that exists. On an
    // update both sides get the same value from r, so it is filtered out there.
    if (tracked.extraField)
        extra = QStringLiteral(
                    "    IF o IS NOT NULL THEN o := o || jsonb_build_object('%1', %2); END IF;\n"
                    "    IF n IS NOT NULL THEN n := n || jsonb_build_object('%1', %2); END IF;\n")
                    .arg(Name(tracked.extraField), Row(tracked.extraValue, QStringLiteral("r")));
    // current_setting with true gives NULL for an unset setting, and NULL = 'off' is not true, so
    // recording is on unless it is switched off. changed_by is session_user. Dropping the trigger
    // before creating it lets the script run again over an installed database.
    return QStringLiteral(
               "CREATE OR REPLACE FUNCTION palvane_history_%1() RETURNS trigger LANGUAGE "
               "plpgsql AS $history$\n"
               "DECLARE\n"
               "    r record;\n"
               "    o jsonb;\n"
               "    n jsonb;\n"
               "    h bigint;\n"
               "BEGIN\n"
               "    IF current_setting('palvane.history', true) = 'off' THEN RETURN NULL; END IF;\n"
               "    IF TG_OP = 'DELETE' THEN r := OLD; ELSE r := NEW; END IF;\n"
               "    IF TG_OP <> 'INSERT' THEN o := to_jsonb(OLD) - "
               "'{row_version,changed_by,changed_at,picture}'::text[]; END IF;\n"
               "    IF TG_OP <> 'DELETE' THEN n := to_jsonb(NEW) - "
               "'{row_version,changed_by,changed_at,picture}'::text[]; END IF;\n"
               "    IF TG_OP = 'UPDATE' AND NOT EXISTS (SELECT 1 FROM jsonb_object_keys(n) AS k "
               "WHERE COALESCE(o ->> k, '') <> COALESCE(n ->> k, '')) THEN RETURN NULL; END IF;\n"
               "%2"
               "    INSERT INTO tblHistory (changed_at, changed_by, action, table_name, "
               "record_id, owner_kind, owner_id, label) VALUES (to_char(now() AT TIME ZONE "
               "'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'), session_user, lower(TG_OP), '%3', %4, "
               "%5, %6, COALESCE(%7, '')) RETURNING historyid INTO h;\n"
               "    INSERT INTO tblHistoryField (historyid, field, old_value, new_value) "
               "SELECT h, k, o ->> k, n ->> k FROM jsonb_object_keys(COALESCE(n, o)) AS k "
               "WHERE COALESCE(o ->> k, '') <> COALESCE(n ->> k, '');\n"
               "    RETURN NULL;\n"
               "END\n"
               "$history$;\n"
               "DROP TRIGGER IF EXISTS palvane_history ON %1;\n"
               "CREATE TRIGGER palvane_history AFTER INSERT OR UPDATE OR DELETE ON %1 FOR EACH "
               "ROW EXECUTE FUNCTION palvane_history_%1();\n")
        .arg(table, extra, Name(tracked.table), Row(tracked.recordId, QStringLiteral("r")),
             Row(tracked.ownerKind, QStringLiteral("r")), Row(tracked.ownerId, QStringLiteral("r")),
             Row(tracked.label, QStringLiteral("r")));
}

} // namespace

QStringList THistorySchema::TableNames() {
    return {QStringLiteral("tblHistory"), QStringLiteral("tblHistoryField"),
            QStringLiteral("tblTrash"), QStringLiteral("tblTrashRow")};
}

// A server runs its script in one Execute; a file runs each statement TServerSchema::Statements
// splits out, in turn.
void THistorySchema::CreateTables(TDatabaseEngine& engine, bool server) {
    if (server) {
        engine.Execute(TServerSchema::Script(QStringLiteral("history-postgresql.sql")));
        return;
    }
    for (const QString& statement :
         TServerSchema::Statements(TServerSchema::Script(QStringLiteral("history.sql"))))
        engine.Execute(statement);
}

// Every history and trash table must have columns, and a file must also have its session table.
// The trigger count must match exactly: 20 tracked tables give 20 on a server and 60 on a file. A
// missing or an extra trigger both give false.
bool THistorySchema::IsInstalled(TDatabaseEngine& engine, bool server) {
    for (const QString& table : TableNames())
        if (TDatabaseCheck::ColumnsOf(engine, table).isEmpty())
            return false;
    if (!server && TDatabaseCheck::ColumnsOf(engine, QStringLiteral("tblHistorySession")).isEmpty())
        return false;
    // The underscores are escaped because a bare _ matches any one character in LIKE.
    const QString sql =
        server ? QStringLiteral("SELECT count(*) FROM pg_trigger t JOIN pg_class c ON c.oid = "
                                "t.tgrelid WHERE c.relnamespace = current_schema()::regnamespace "
                                "AND t.tgname = 'palvane_history'")
               : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND "
                                "name LIKE 'palvane\\_history\\_%' ESCAPE '\\'");
    TDatabaseQuery query(engine, sql);
    const int expected = int(Tracked.size()) * (server ? 1 : 3);
    return query.Next() && query.Int(0) == expected;
}

// A file's triggers are dropped first because a plain CREATE TRIGGER fails on an existing name;
// the server script replaces its own.
void THistorySchema::Install(TDatabaseEngine& engine, bool server) {
    TDatabaseTransaction transaction(engine);
    CreateTables(engine, server);
    if (server) {
        engine.Execute(PostgresTriggers(engine));
    } else {
        DropTriggers(engine);
        CreateTriggers(engine);
    }
    transaction.Commit();
}

void THistorySchema::CreateTriggers(TDatabaseEngine& engine) {
    for (const QString& trigger : SqliteTriggers(engine))
        engine.Execute(trigger);
}

// Writes history rows with SQLite's strftime and no field rows. The table must be in Tracked and
// the key a plain name, since both are spliced into SQL; otherwise ThrowError is called. Example:
// tblPlayer, key playerid, firstId 120 gives one "insert" line per player with playerid ≥ 120, in
// playerid order, under the given editor.
void THistorySchema::RecordAdds(TDatabaseEngine& engine, const QString& table, const QString& key,
                                int firstId, const QString& editor) {
    const auto tracked = std::find_if(Tracked.cbegin(), Tracked.cend(), [&](const TTracked& t) {
        return table == QLatin1String(t.table);
    });
    if (tracked == Tracked.cend() || !TDatabaseEngine::IsPlainName(key))
        TDatabaseEngine::ThrowError(QStringLiteral("No history is kept of %1").arg(table));
    // The row read as "r", as the triggers read it as NEW.
    const QString row = QStringLiteral("r");
    engine.Execute(
        QStringLiteral("INSERT INTO tblHistory (changed_at, changed_by, action, table_name, "
                       "record_id, owner_kind, owner_id, label) SELECT strftime('%Y-%m-%dT%H:%M:"
                       "%SZ', 'now'), ?, 'insert', '%1', CAST(%2 AS INTEGER), %3, CAST(%4 AS "
                       "INTEGER), COALESCE(%5, '') FROM %1 AS r WHERE r.%6 >= ? ORDER BY r.%6")
            .arg(table, Row(tracked->recordId, row), Row(tracked->ownerKind, row),
                 Row(tracked->ownerId, row), Row(tracked->label, row), key),
        {editor, firstId});
}

void THistorySchema::Ensure(TDatabaseEngine& engine, bool server) {
    if (!IsInstalled(engine, server))
        Install(engine, server);
}

// The names are read to the end inside the block, so the query is finished before the first DROP
// changes sqlite_master.
void THistorySchema::DropTriggers(TDatabaseEngine& engine) {
    QStringList names;
    {
        TDatabaseQuery query(engine, QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                    "'trigger' AND name LIKE "
                                                    "'palvane\\_history\\_%' ESCAPE '\\' "
                                                    "ORDER BY name"));
        while (query.Next())
            names << query.Text(0);
    }
    for (const QString& name : names)
        if (TDatabaseEngine::IsPlainName(name))
            engine.Execute(QStringLiteral("DROP TRIGGER %1").arg(name));
}

// TrackedColumns leaves changed_by out, so whether a table is versioned is checked against its
// full column list.
QStringList THistorySchema::SqliteTriggers(TDatabaseEngine& engine) {
    QStringList triggers;
    for (const TTracked& tracked : Tracked) {
        const QStringList columns = TrackedColumns(engine, Name(tracked.table));
        const bool versioned = TDatabaseCheck::ColumnsOf(engine, Name(tracked.table))
                                   .contains(QStringLiteral("changed_by"));
        for (const char* action : {"insert", "update", "delete"})
            triggers << SqliteTrigger(tracked, columns, versioned, Name(action));
    }
    return triggers;
}

// No catalogue is read here: to_jsonb finds the columns when the trigger runs.
QString THistorySchema::PostgresTriggers(TDatabaseEngine&) {
    QString script;
    for (const TTracked& tracked : Tracked)
        script += PostgresTrigger(tracked);
    return script;
}

// On a server, set_config with true lasts only until the running transaction ends. On a file, the
// flag is the session row, which stays until it is set again.
void THistorySchema::SetRecording(TDatabaseEngine& engine, bool server, bool on) {
    if (server) {
        TDatabaseQuery(engine, QStringLiteral("SELECT set_config('palvane.history', ?, true)"),
                       {on ? QStringLiteral("on") : QStringLiteral("off")});
        return;
    }
    engine.Execute(QStringLiteral("UPDATE tblHistorySession SET recording = ?"), {on ? 1 : 0});
}

void THistorySchema::SetEditor(TDatabaseEngine& engine, const QString& editor) {
    engine.Execute(QStringLiteral("UPDATE tblHistorySession SET editor = ? WHERE editor <> ?"),
                   {editor, editor});
}

// Uses the triggers' changed_at format; the result is empty when the query gives no row.
QString THistorySchema::Now(TDatabaseEngine& engine, bool server) {
    TDatabaseQuery query(
        engine, server ? QStringLiteral("SELECT to_char(now() AT TIME ZONE 'UTC', "
                                        "'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')")
                       : QStringLiteral("SELECT strftime('%Y-%m-%dT%H:%M:%SZ', 'now')"));
    return query.Next() ? query.Text(0) : QString();
}
