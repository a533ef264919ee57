/*
 * Builds the program's folder and file paths from the environment at every call. DataRoot prefers
 * PALVANE_ROOT; the other folders take an XDG variable holding an absolute path, or else a default
 * below the home folder, and then append programFolder. Every folder result passes through
 * withSlash, so a file name can be appended directly. ShareDir looks beside the executable first
 * and otherwise falls back to the build-time share folder. WriteProblem creates a folder and
 * proves it writable by opening a temporary probe file in it.
 */
#include "app/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// Appends '/' only when it is missing, so "a/b" and "a/b/" both become "a/b/".
QString withSlash(QString folder) {
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

// An XDG base folder: the variable when it holds an absolute path, else the default below
// the home folder (as the XDG rules say).
QString xdgFolder(const char* variable, const QString& homeRelativeDefault) {
    const QString value = qEnvironmentVariable(variable);
    // An empty or relative value, such as "cfg", is ignored and the home default is used.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return withSlash(value);
    return withSlash(QDir::homePath() + '/' + homeRelativeDefault);
}

// The part appended below each XDG base; it already ends with '/', so "registry.json" can follow
// at once.
const QString programFolder = QStringLiteral("Velmark/Palvane/");

QString executableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without a QCoreApplication, the running executable's path comes from /proc/self/exe with its
    // last section dropped: "/opt/p/bin/palvane" gives "/opt/p/bin".
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
}

} // namespace

QString TPaths::DataRoot() {
    const QString root = qEnvironmentVariable("PALVANE_ROOT");
    if (!root.isEmpty())
        return withSlash(root);
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) + programFolder;
}

QString TPaths::ShareDir() {
    const QString beside = executableFolder() + QStringLiteral("/../share/palvane");
    // Only an existing folder counts; the "/../" is resolved by cleanPath before the slash is
    // added.
    if (QFileInfo(beside).isDir())
        return withSlash(QDir::cleanPath(beside));
    return withSlash(QStringLiteral(PALVANE_BUILD_SHARE_DIR));
}

QString TPaths::ConfigFile() {
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + programFolder +
           QStringLiteral("registry.json");
}

QString TPaths::JournalFolder() {
    return xdgFolder("XDG_STATE_HOME", QStringLiteral(".local/state")) + programFolder;
}

QString TPaths::WriteProblem(const QString& folder) {
    if (!QDir().mkpath(folder))
        return QStringLiteral("the folder cannot be created");
    // The probe's "XXXXXX" is replaced with a unique name, and the QTemporaryFile removes the file
    // when it goes out of scope.
    QTemporaryFile probe(withSlash(folder) + QStringLiteral(".write-probe-XXXXXX"));
    if (!probe.open())
        return probe.errorString();
    // An empty text means the folder exists and a file could be made in it.
    return QString();
}
