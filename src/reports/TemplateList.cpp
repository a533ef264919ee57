#include "reports/TemplateList.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

std::vector<TDocumentTemplate> TTemplateList::Parse(const QByteArray& bytes,
                                                    const QStringList& localFolders) {
    // A folder name by the key of what it looks like; two different names with one key
    // would show as one group and stand for each other.
    QHash<QString, QString> folders;
    for (const QString& folder : localFolders)
        folders.insert(TDocumentTemplate::LookalikeKey(folder), folder);
    QSet<QString> paths; // the keys of the templates listed so far

    std::vector<TDocumentTemplate> entries;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : QString::fromUtf8(bytes).split(breaks)) {
        if (line.trimmed().isEmpty())
            continue;
        TDocumentTemplate entry(line);
        if (!entry.ListDate().isValid() || !entry.IsSafe())
            continue;
        const QString folderKey = TDocumentTemplate::LookalikeKey(entry.Folder());
        const auto known = folders.constFind(folderKey);
        if (known != folders.constEnd() && *known != entry.Folder())
            continue;
        const QString pathKey =
            folderKey + QLatin1Char('\\') + TDocumentTemplate::LookalikeKey(entry.FileName());
        if (paths.contains(pathKey))
            continue;
        folders.insert(folderKey, entry.Folder());
        paths.insert(pathKey);
        entries.push_back(entry);
    }
    return entries;
}
