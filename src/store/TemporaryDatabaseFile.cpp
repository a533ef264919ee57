/*
 * Makes a uniquely named hidden ".part" file in the target's folder, which callers fill, for
 * example through CopyFrom, and then move onto the target with PlaceAt. The destructor deletes
 * whatever path the object still holds, along with SQLite's journal beside it, so a failure before
 * PlaceAt leaves no part file behind. Failures are EInOutError messages, and a full disk is
 * reported with the folder named.
 */
#include "store/TemporaryDatabaseFile.h"

#include "platform/DatabaseFileCopy.h"
#include "platform/PalvaneError.h"
#include "platform/SqliteDialect.h"
#include "store/DatabaseCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace {

[[noreturn]] void Fail(const QString& message) {
    throw EPalvaneError(message, QStringLiteral("EInOutError"));
}

QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The copies are SQLite files; their failures read in its words.
const TSqlDialect& Dialect() {
    static const TSqliteDialect dialect;
    return dialect;
}

} // namespace

TTemporaryDatabaseFile::TTemporaryDatabaseFile(const QString& target) {
    const QFileInfo info(target);
    if (!info.absoluteDir().exists())
        Fail(QStringLiteral("The folder %1 does not exist.")
                 .arg(Quoted(QDir::toNativeSeparators(info.absolutePath()))));
    QTemporaryFile file(info.absoluteDir().filePath(
        QStringLiteral(".%1.XXXXXX.part").arg(info.fileName().left(100))));
    // The file has to outlive the QTemporaryFile object; this object's destructor removes it
    // instead.
    file.setAutoRemove(false);
    if (!file.open()) {
        if (TDatabaseCheck::IsDiskFull(Dialect(), file.errorString()))
            Fail(DiskFull(info.absolutePath()));
        Fail(QStringLiteral("Cannot create a file in %1. %2")
                 .arg(Quoted(QDir::toNativeSeparators(info.absolutePath())), file.errorString()));
    }
    m_path = file.fileName();
}

TTemporaryDatabaseFile::~TTemporaryDatabaseFile() {
    if (m_path.isEmpty())
        return;
    QFile::remove(m_path);
    // SQLite's rollback journal is named after the database file with "-journal" appended.
    QFile::remove(m_path + QStringLiteral("-journal"));
}

void TTemporaryDatabaseFile::CopyFrom(const QString& source, const TDatabaseFileCopy::TStep& step) {
    try {
        TDatabaseFileCopy::Copy(source, m_path, step);
    } catch (const EPalvaneError& error) {
        // Named as such, with the folder, rather than in SQLite's words.
        if (TDatabaseCheck::IsDiskFull(Dialect(), error.Message()))
            throw EPalvaneError(DiskFull(QFileInfo(m_path).absolutePath()),
                                QStringLiteral("EInOutError"));
        throw;
    }
}

void TTemporaryDatabaseFile::PlaceAt(const QString& target, bool replace) {
    if (replace) {
        std::error_code error;
        // std::filesystem::rename overwrites a file already at the target.
        std::filesystem::rename(QFile::encodeName(m_path).toStdString(),
                                QFile::encodeName(target).toStdString(), error);
        if (error)
            Fail(QStringLiteral("Cannot write %1. %2")
                     .arg(Quoted(QDir::toNativeSeparators(target)),
                          QString::fromLocal8Bit(error.message())));
    } else {
        // Never over a file that turned up meanwhile.
        QFile file(m_path);
        // QFile::rename does not overwrite an existing file and fails instead, and its error text
        // goes into the message.
        if (!file.rename(target))
            Fail(QStringLiteral("Cannot write %1. %2")
                     .arg(Quoted(QDir::toNativeSeparators(target)), file.errorString()));
    }
    Kept();
}

QString TTemporaryDatabaseFile::DiskFull(const QString& folder) {
    return QStringLiteral("the disk is full (no room for the database in the folder %1).")
        .arg(Quoted(QDir::toNativeSeparators(folder)));
}
