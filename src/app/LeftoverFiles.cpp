#include "app/LeftoverFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QStringList RemoveFound(QDirIterator& files, const QDateTime& writtenBefore) {
    QStringList removed;
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        if (file.isSymLink() || !file.isFile() || !TLeftoverFiles::IsLeftoverName(file.fileName()))
            continue;
        if (file.lastModified() < writtenBefore && QFile::remove(file.filePath()))
            removed << file.filePath();
    }
    return removed;
}

} // namespace

bool TLeftoverFiles::IsLeftoverName(const QString& fileName) {
    static const QRegularExpression names(QStringLiteral(
        // The safe file writer: ".<name>.tmp-" and up to eight letters or digits.
        "^\\..+\\.tmp-[0-9a-z]{1,8}$|"
        // A database copy on its way: ".<name>.XXXXXX.part", and its rollback journal.
        "^\\..+\\.[A-Za-z0-9]{6}\\.part(-journal)?$|"
        // An imported picture's preview before its row is written.
        "^KIVThumbnail_.+\\.partial$"));
    return names.match(fileName).hasMatch();
}

QStringList TLeftoverFiles::Remove(const QString& folder, const QDateTime& writtenBefore) {
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    return RemoveFound(files, writtenBefore);
}

QStringList TLeftoverFiles::RemoveHere(const QString& folder, const QDateTime& writtenBefore) {
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return RemoveFound(files, writtenBefore);
}
