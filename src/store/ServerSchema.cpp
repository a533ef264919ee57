/*
 * Builds the program's tables in a server database from SQL scripts compiled into the program as
 * Qt resources under ":/sql/". Script loads one script and strips its own BEGIN and COMMIT lines
 * so that it runs in the caller's transaction. Create runs the schema script, the reference rows,
 * the change-announcement triggers and the sequence reset under one TDatabaseTransaction, which
 * commits only after every step. CreateTablesIndexesLater splits scripts with Statements and holds
 * back the index statements for the caller to run after a bulk copy. SetSequencesPastHighestIds
 * has to come after rows that carry their own ids have been inserted.
 */
#include "store/ServerSchema.h"

#include "platform/DatabaseEngine.h"
#include "platform/DatabaseQuery.h"
#include "platform/DatabaseTransaction.h"
#include "store/ChangeAnnouncements.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>

#include <utility>

// The scripts are compiled into this static library; the resource is registered when it
// is first needed, as nothing else in the program refers to it. (Outside any namespace:
// the registration function is a global one.)
static void RegisterScripts() {
    Q_INIT_RESOURCE(sql);
}

static void LoadScripts() {
    // A function-local static is initialised once, so the resource is registered only on the first
    // call, however many scripts are read.
    static const bool loaded = (RegisterScripts(), true);
    (void)loaded;
}

bool TServerSchema::IsEmpty(TDatabaseEngine& engine) {
    TDatabaseQuery query(engine,
                         QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                        "WHERE table_schema = current_schema()"));
    // A query that yields no row counts as not empty.
    return query.Next() && query.Int(0) == 0;
}

QString TServerSchema::Script(const QString& name) {
    LoadScripts();
    QFile file(QStringLiteral(":/sql/") + name);
    if (!file.open(QIODevice::ReadOnly))
        TDatabaseEngine::ThrowError(
            QStringLiteral("The program's SQL script %1 is missing.").arg(name));
    QString text = QString::fromUtf8(file.readAll());
    // The multiline option makes ^ and $ match at each line, so only a line that holds BEGIN; or
    // COMMIT; alone (any case, any blanks around it) is removed; a line such as "BEGIN; SELECT 1;"
    // stays.
    static const QRegularExpression ownTransaction(QStringLiteral("^\\s*(BEGIN|COMMIT);\\s*$"),
                                                   QRegularExpression::MultilineOption |
                                                       QRegularExpression::CaseInsensitiveOption);
    return text.remove(ownTransaction);
}

void TServerSchema::Create(TDatabaseEngine& engine) {
    // If any step throws, the guard is left without Commit and the steps before it are undone; the
    // sequences are reset last so that they also cover the reference rows.
    TDatabaseTransaction transaction(engine);
    CreateTables(engine);
    engine.Execute(Script(QStringLiteral("reference.sql")));
    TChangeAnnouncements::Install(engine);
    SetSequencesPastHighestIds(engine);
    transaction.Commit();
}

void TServerSchema::CreateTables(TDatabaseEngine& engine) {
    engine.Execute(Script(QStringLiteral("schema-postgresql.sql")));
}

QStringList TServerSchema::CreateTablesIndexesLater(TDatabaseEngine& engine,
                                                   const QStringList& scripts) {
    static const QRegularExpression index(QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    QStringList indexes;
    for (const QString& name : scripts)
        for (const QString& statement : Statements(Script(name)))
            (index.match(statement).hasMatch() ? indexes : tables) << statement;
    // All table statements are sent to the engine as one text, separated by ";\n".
    engine.Execute(tables.join(QStringLiteral(";\n")));
    return indexes;
}

void TServerSchema::SetSequencesPastHighestIds(TDatabaseEngine& engine) {
    // The names are collected first, and the listing query ends with its scope before any setval
    // statement runs on the same engine.
    QList<std::pair<QString, QString>> keys;
    {
        TDatabaseQuery query(engine,
                             QStringLiteral("SELECT table_name, column_name FROM "
                                            "information_schema.columns WHERE table_schema = "
                                            "current_schema() AND is_identity = 'YES' "
                                            "ORDER BY table_name"));
        while (query.Next())
            keys.append({query.Text(0), query.Text(1)});
    }
    for (const auto& [table, column] : keys) {
        // The server's own names; anything but a plain name is not put into a statement.
        if (!TDatabaseEngine::IsPlainName(table) || !TDatabaseEngine::IsPlainName(column))
            continue;
        // Identifiers cannot be bound, so the table and column go into the text through arg, while
        // pg_get_serial_sequence gets them as bound values. With false, the next id handed out is
        // the value set: a highest id of 41 gives 42, and an empty table gives 0 + 1 = 1.
        TDatabaseQuery(engine,
                       QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), "
                                      "COALESCE((SELECT MAX(%2) FROM %1), 0) + 1, false)")
                           .arg(table, column),
                       {table, column});
    }
}

QStringList TServerSchema::Statements(QString script) {
    static const QRegularExpression comment(QStringLiteral("--[^\n]*"));
    // Comments from "--" to the end of the line go first, so a ';' inside a comment does not split
    // a statement: "CREATE TABLE a (x int); -- note" gives the single statement "CREATE TABLE a (x
    // int)".
    script.remove(comment);
    QStringList statements;
    for (const QString& part : script.split(QLatin1Char(';')))
        if (!part.trimmed().isEmpty())
            statements << part.trimmed();
    return statements;
}
