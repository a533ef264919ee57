#include "reports/RecursiveScan.h"

#include <QDir>
#include <QFileInfo>

void TRecursiveScan::Scan(const QString& folder, const QString& patterns) {
    Files.clear();
    if (!patterns.contains(QLatin1Char(';')))
        return;
    for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        ScanFolder(folder, pattern.trimmed().toUpper());
}

void TRecursiveScan::ScanFolder(const QString& folder, const QString& pattern) {
    QDir dir(folder);
    if (!dir.exists())
        return;
    // Sorted by name, so the order does not depend on the file system.
    const QFileInfoList files = dir.entryInfoList(
        {pattern}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files)
        if (file.size() > 0)
            Files.append(file.absoluteFilePath());
    const QFileInfoList folders =
        // Linked folders are left out: a link to a parent would never end.
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                          QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : folders)
        ScanFolder(sub.absoluteFilePath(), pattern);
}
