/*
 * Gives each benchmark process a private temporary root for the program's folders, and supplies
 * cached test databases and CPU-time figures. Install must run first: it creates g_base, which
 * DataFolder (when PALVANE_BENCH_DATA is unset) and ScratchCopy write into. Database generates a
 * file only when the cached one is missing, and ScratchCopy copies that file so a benchmark may
 * change it. ProcessTreeTicks reads /proc on each call, and ProcessTreeCpuSecondsSince subtracts
 * an earlier snapshot from a fresh one.
 */
#include "BenchSupport.h"

#include "TestDataGenerator.h"

#include "app/Glo.h"
#include "app/Startup.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

namespace BenchSupport {

namespace {
// Lives until the process exits; when it is destroyed, the temporary folder goes with everything
// generated or copied into it.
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
        // For example, XDG_CONFIG_HOME becomes <base>/xdg_config_home, and the variable's value
        // keeps a trailing slash.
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
    // Zero when the variable is unset or not a number, and any value not above zero picks the
    // plain name: 100000 players give players-100000.kiv, and history 500 gives
    // players-100000-history-500.kiv.
    const int history = qEnvironmentVariableIntValue("PALVANE_BENCH_HISTORY");
    const QString path =
        DataFolder() + (history > 0 ? QStringLiteral("/players-%1-history-%2.kiv").arg(players).arg(history)
                                    : QStringLiteral("/players-%1.kiv").arg(players));
    // Generated only when the folder lacks it, with fixed team count and seed so every run gets
    // the same data.
    if (!QFile::exists(path)) {
        TTestDataGenerator::TOptions options;
        options.players = players;
        options.teams = 300;
        options.seed = 7;
        options.historyRows = history;
        TTestDataGenerator::Generate(options, path);
    }
    return path;
}

int LargePlayers() {
    return qEnvironmentVariableIntValue("PALVANE_BENCH_LARGE");
}

QString ScratchCopy(int players) {
    const QString source = Database(players);
    const QString copy = g_base->filePath(QStringLiteral("scratch-%1.kiv").arg(players));
    // Removed first because QFile::copy does not overwrite an existing file; WriteOwner keeps the
    // copy writable even when the cached source is not.
    QFile::remove(copy);
    QFile::copy(source, copy);
    QFile::setPermissions(copy, QFile::permissions(copy) | QFile::WriteOwner);
    return copy;
}

QHash<int, long long> ProcessTreeTicks() {
    struct TStat {
        int parent = 0;
        long long ticks = 0;
    };
    QHash<int, TStat> processes;
    const int self = int(getpid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = file.readAll();
        // After the command name in parentheses: state, parent, ... utime (12th), stime,
        // cutime, cstime.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 15)
            continue;
        long long ticks = fields[11].toLongLong() + fields[12].toLongLong();
        // Reaped children's time is added for this process only.
        if (pid == self)
            ticks += fields[13].toLongLong() + fields[14].toLongLong();
        processes.insert(pid, {fields[1].toInt(), ticks});
    }
    QHash<int, long long> tree;
    // Walks down from this process with a stack, scanning every process for children of the one
    // taken; a pid missing from the table counts 0 ticks.
    QList<int> below{self};
    while (!below.isEmpty()) {
        const int pid = below.takeLast();
        tree.insert(pid, processes.value(pid).ticks);
        for (auto it = processes.cbegin(); it != processes.cend(); ++it)
            if (it->parent == pid)
                below.append(it.key());
    }
    return tree;
}

double ProcessTreeCpuSecondsSince(const QHash<int, long long>& start) {
    long long ticks = 0;
    const QHash<int, long long> now = ProcessTreeTicks();
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        ticks += it.value() - start.value(it.key(), 0);
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

} // namespace BenchSupport
