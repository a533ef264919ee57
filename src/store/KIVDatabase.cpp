#include "store/KIVDatabase.h"

#include "store/DatabaseFiles.h"

TKIVDatabase::TKIVDatabase(const QFileInfo& searchRec, bool active)
    : m_searchRec(searchRec), m_active(active) {}

QString TKIVDatabase::DisplayName() const {
    const QString name = Name();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString TKIVDatabase::FullPath() const {
    return TDatabaseFiles::DataFolder() + Name();
}
