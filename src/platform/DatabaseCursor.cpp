/*
 * Resolves a cursor's column names to positions and checks positions against the column count. A
 * name is looked up in a cache first, then compared case-insensitively against each column, whole
 * and then without its prefix up to the last dot. A hit is cached; a miss is reported through
 * TDatabaseEngine::ThrowError.
 */
#include "platform/DatabaseCursor.h"

#include "platform/DatabaseEngine.h"

int TDatabaseCursor::IndexOf(const QString& name) const {
    auto found = m_positions.constFind(name);
    if (found != m_positions.constEnd())
        return *found;
    // "tblPlayer.name_first" is also tried as "name_first"; a name without a dot yields itself.
    const QString bare = name.section(QLatin1Char('.'), -1);
    const int count = ColumnCount();
    int position = -1;
    // The full name is tried over every column before the bare one, and the first matching column
    // wins.
    for (const QString& wanted : {name, bare}) {
        for (int i = 0; i < count && position < 0; ++i)
            if (wanted.compare(ColumnName(i), Qt::CaseInsensitive) == 0)
                position = i;
        if (position >= 0)
            break;
    }
    if (position < 0)
        TDatabaseEngine::ThrowError(QStringLiteral("Column %1 not found").arg(name));
    // Cached under the name as asked, so qualified and bare spellings get separate entries.
    m_positions.insert(name, position);
    return position;
}

void TDatabaseCursor::RequireColumn(int position) const {
    if (position < 0 || position >= ColumnCount())
        TDatabaseEngine::ThrowError(QStringLiteral("Column %1 not found").arg(position));
}
