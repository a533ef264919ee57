#include "store/CheckedFiles.h"

#include "app/KIVRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/stat.h>
#include <time.h>

const QString TCheckedFiles::Key = QStringLiteral("\\Software\\Velmark\\Palvane\\CheckedFiles");

namespace {

bool Stat(const QString& path, struct stat& info) {
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QString StateText(const struct stat& info) {
    return QStringLiteral("%1:%2:%3:%4.%5:%6.%7")
        .arg(qulonglong(info.st_dev))
        .arg(qulonglong(info.st_ino))
        .arg(qlonglong(info.st_size))
        .arg(qlonglong(info.st_mtim.tv_sec))
        .arg(qlonglong(info.st_mtim.tv_nsec))
        .arg(qlonglong(info.st_ctim.tv_sec))
        .arg(qlonglong(info.st_ctim.tv_nsec));
}

QString KeyName(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// True once the clock the file system stamps files with has moved past the file's last
// change (looked at before the clock): a later write then changes the times.
bool ClockPassed(const struct stat& info) {
    timespec now;
    if (clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0)
        return false;
    return now.tv_sec > info.st_ctim.tv_sec ||
           (now.tv_sec == info.st_ctim.tv_sec && now.tv_nsec > info.st_ctim.tv_nsec);
}

} // namespace

bool TCheckedFiles::IsUnchanged(const QString& path) const {
    // A journal left beside the file: a change was under way when its writer stopped.
    for (const char* suffix : {"-journal", "-wal"})
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            return false;
    struct stat info;
    return Stat(path, info) && m_registry.ReadText(Key, KeyName(path)) == StateText(info);
}

void TCheckedFiles::Remember(const QString& path) const {
    // A write within the clock's tick would leave every time of the file as it is; a tick
    // is a few milliseconds, so a file changed just now is recorded after it.
    for (int wait = 0; wait < 100; ++wait) {
        struct stat info;
        if (!Stat(path, info))
            return;
        if (ClockPassed(info)) {
            m_registry.WriteText(Key, KeyName(path), StateText(info));
            return;
        }
        QThread::msleep(1);
    }
}
