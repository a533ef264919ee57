#include "BenchSupport.h"

#include "TestDataGenerator.h"

#include "app/Glo.h"
#include "app/Startup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace BenchSupport {

namespace {
std::unique_ptr<QTemporaryDir> g_base;

QString DataFolder() {
    QString folder = qEnvironmentVariable("PALVANE_BENCH_DATA");
    if (folder.isEmpty())
        folder = g_base->filePath(QStringLiteral("data"));
    QDir().mkpath(folder);
    return folder;
}
} // namespace

void Install() {
    g_base =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/palvane-bench-XXXXXX"));
    const QString base = g_base->path();
    for (const char* name :
         {"PALVANE_ROOT", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"}) {
        const QString folder = base + QLatin1Char('/') + QString::fromLatin1(name).toLower();
        QDir().mkpath(folder);
        qputenv(name, (folder + QLatin1Char('/')).toUtf8());
    }
    // As the program does at start.
    PinLocalTimeZone();
    KeepFreedMemory();
    TGlo::Create();
}

QString Database(int players) {
    const QString path = DataFolder() + QStringLiteral("/players-%1.kiv").arg(players);
    if (!QFile::exists(path)) {
        TTestDataGenerator::TOptions options;
        options.players = players;
        options.teams = 300;
        options.seed = 7;
        TTestDataGenerator::Generate(options, path);
    }
    return path;
}

QString ScratchCopy(int players) {
    const QString source = Database(players);
    const QString copy = g_base->filePath(QStringLiteral("scratch-%1.kiv").arg(players));
    QFile::remove(copy);
    QFile::copy(source, copy);
    QFile::setPermissions(copy, QFile::permissions(copy) | QFile::WriteOwner);
    return copy;
}

} // namespace BenchSupport
