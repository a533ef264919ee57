// The template server's list, as any server may send it: every entry kept must have a
// real date and a plain name inside the templates folder, and no two kept names may only
// look alike.

#include "FuzzSupport.h"

#include "reports/TemplateList.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <cstdlib>

// LLVMFuzzerInitialize runs once per process, so every input below shares one temporary settings
// and data folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The names Parse takes as folders that already exist locally; its result is checked against
    // them.
    const QStringList local = {QStringLiteral("Lists"), QStringLiteral("Team")};
    const std::vector<TDocumentTemplate> entries = TTemplateList::Parse(bytes, local);
    const QString root = QStringLiteral("/templates/");
    // Seeded with the local folders' lookalike keys, so a server folder whose key matches "Lists"
    // but whose text differs aborts below.
    QHash<QString, QString> folders;
    for (const QString& folder : local)
        folders.insert(TDocumentTemplate::LookalikeKey(folder), folder);
    QSet<QString> paths;
    for (const TDocumentTemplate& entry : entries) {
        if (!entry.ListDate().isValid() || !entry.IsSafe() || entry.DisplayName().isEmpty())
            std::abort();
        // Cleaning exposes "..", "." and doubled slashes. For example, "Team/a.rtf" gives
        // "/templates/Team/a.rtf", whose tail has one '/' and equals the input. "Team/../x" cleans
        // to "/templates/x", which differs from the input and aborts.
        const QString path = QDir::cleanPath(root + entry.RelativePath());
        if (!path.startsWith(root) || path.mid(root.size()).count(QLatin1Char('/')) > 1 ||
            path.mid(root.size()) != entry.RelativePath())
            std::abort();
        if (!entry.Folder().isEmpty() && !TDocumentTemplate::IsPlainName(entry.Folder()))
            std::abort();
        const QString key = TDocumentTemplate::LookalikeKey(entry.Folder());
        const auto known = folders.constFind(key);
        if (known != folders.constEnd() && *known != entry.Folder())
            std::abort();
        folders.insert(key, entry.Folder());
        // The backslash cannot occur in a plain name, so folder and file keys cannot run together.
        // A repeated key means two kept entries differ only in ways LookalikeKey folds away.
        const QString pathKey = key + QLatin1Char('\\') + TDocumentTemplate::LookalikeKey(entry.FileName());
        if (paths.contains(pathKey))
            std::abort();
        paths.insert(pathKey);
    }
    return 0;
}
