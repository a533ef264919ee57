#include "FuzzSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace {
QString g_folder;
} // namespace

namespace FuzzSupport {

void Install() {
    // In memory where there is such a folder: every settings and layout write is synced
    // to disk, which would otherwise cost most of the fuzzing time.
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                             ? QStringLiteral("/dev/shm")
                             : QDir::tempPath();
    QByteArray pattern = base.toLocal8Bit() + "/palvane-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    g_folder = QString::fromLocal8Bit(pattern) + '/';
    QDir().mkpath(g_folder + "root/Data/xml");
    QDir().mkpath(g_folder + "config");
    qputenv("PALVANE_ROOT", (g_folder + "root/").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (g_folder + "config").toLocal8Bit());
    qputenv("XDG_STATE_HOME", (g_folder + "state").toLocal8Bit());
}

QString Folder() {
    return g_folder;
}

void WriteInput(const QString& fileName, const uint8_t* data, size_t size) {
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
}

} // namespace FuzzSupport
