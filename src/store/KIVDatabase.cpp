/*
 * Gives a listed database file its display name and full path.
 */
#include "store/KIVDatabase.h"

TKIVDatabase::TKIVDatabase(const QFileInfo& searchRec, const QString& folder, bool active)
    : m_searchRec(searchRec), m_folder(folder), m_active(active) {}

QString TKIVDatabase::DisplayName() const {
    const QString name = Name();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // "club.backup.db" gives "club".
    return dot < 0 ? name : name.left(dot);
}

QString TKIVDatabase::FullPath() const {
    return m_folder + Name();
}
