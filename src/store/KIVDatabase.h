#pragma once

#include <QFileInfo>
#include <QString>

#include <memory>
#include <vector>

// One database file of the data folder, as the folder search found it.
class TKIVDatabase {
public:
    // folder: the data folder it was listed in, ending with "/"; active: set when the
    // file is the active database (TDatabaseFiles::List).
    TKIVDatabase(const QFileInfo& searchRec, const QString& folder, bool active);

    // The directory entry (name, size, modification date, attributes); only the name is
    // used.
    const QFileInfo& SearchRec() const { return m_searchRec; }
    QString Name() const { return m_searchRec.fileName(); }
    bool Active() const { return m_active; }

    // The file name up to its first "."; the empty text for an empty name.
    QString DisplayName() const;
    // The data folder it was listed in, plus the file name.
    QString FullPath() const;

private:
    QFileInfo m_searchRec;
    QString m_folder;
    bool m_active = false;
};

using TKIVDatabaseList = std::vector<std::unique_ptr<TKIVDatabase>>;
