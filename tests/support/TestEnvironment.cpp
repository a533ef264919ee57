/*
 * Gives each test process its own temporary folder tree and points the program's folder variables
 * into it. Install must run before Base, Root or NewFolder, which dereference g_base. The
 * QTemporaryDir is destroyed with the static pointer at exit, which removes the tree.
 */
#include "support/TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> g_base;

void setFolderVariable(const char* name, const QString& sub) {
    const QString path = g_base->path() + "/" + sub;
    QDir().mkpath(path);
    QString value = path;
    // Only PALVANE_ROOT gets a trailing slash, matching what Root returns.
    if (qstrcmp(name, "PALVANE_ROOT") == 0)
        value += "/";
    qputenv(name, value.toUtf8());
}
} // namespace

namespace TestEnvironment {

void Install() {
    // A second call keeps the first folder and variables.
    if (g_base)
        return;
    g_base = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/palvane-test-XXXXXX");
    setFolderVariable("PALVANE_ROOT", "root");
    setFolderVariable("XDG_CONFIG_HOME", "config");
    setFolderVariable("XDG_STATE_HOME", "state");
    setFolderVariable("XDG_DATA_HOME", "data");
    // An existing platform choice is kept; otherwise tests run without a display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    if (qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").isEmpty())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
}

QString Base() { return g_base->path(); }

QString Root() { return g_base->path() + "/root/"; }

QString ShareDir() { return QStringLiteral(PALVANE_TEST_SHARE_DIR) + "/"; }

QString SourceDir() { return QStringLiteral(PALVANE_TEST_SOURCE_DIR) + "/"; }

QString NewFolder(const QString& name) {
    const QString path =
        g_base->path() + "/" + name + "-" + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(path);
    return path;
}

} // namespace TestEnvironment
