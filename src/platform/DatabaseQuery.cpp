/*
 * Runs the SELECT at once by opening the engine's cursor; the cursor is owned and dropped with the
 * query.
 */
#include "platform/DatabaseQuery.h"

#include "platform/DatabaseEngine.h"

TDatabaseQuery::TDatabaseQuery(TDatabaseEngine& engine, const QString& sql,
                               const QVariantList& values)
    : m_cursor(engine.OpenCursor(sql, values)) {}

TDatabaseQuery::~TDatabaseQuery() = default;
