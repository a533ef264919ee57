#include "store/DatabaseHousekeeping.h"

#include "app/KIVRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <utility>

namespace {
bool CopyFile(const QString& from, const QString& to, bool overwrite) {
    if (QFileInfo::exists(to)) {
        if (!overwrite)
            return false;
        QFile::remove(to);
    }
    QDir().mkpath(QFileInfo(to).absolutePath());
    return QFile::copy(from, to);
}
} // namespace

bool TDatabaseHousekeeping::CopyTree(const QString& from, const QString& to, bool overwrite) {
    bool ok = true;
    QDir().mkpath(to);
    QDirIterator files(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    const QDir source(from);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(file));
        if (!CopyFile(file, target, overwrite) && (overwrite || !QFileInfo::exists(target)))
            ok = false;
    }
    return ok;
}

void TDatabaseHousekeeping::SeedDataRoot(const QString& root, const QString& shareDir) {
    if (QDir::cleanPath(QFileInfo(root).absoluteFilePath()) ==
        QDir::cleanPath(QFileInfo(shareDir).absoluteFilePath()))
        return;
    if (!QFileInfo(root + QStringLiteral("Data")).isDir()) {
        CopyTree(shareDir, root, false);
        return;
    }
    for (const char* file : {"Data/KIVDB.dat", "Data/xml/MVPGSDefault.xml"}) {
        const QString source = shareDir + QLatin1String(file);
        if (QFileInfo::exists(source))
            CopyFile(source, root + QLatin1String(file), true);
    }
    if (QFileInfo(shareDir + QStringLiteral("Help")).isDir())
        CopyTree(shareDir + QStringLiteral("Help"), root + QStringLiteral("Help"), true);
}

QString TDatabaseHousekeeping::MakeDatabaseFileName(const QString& path) {
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    static const QRegularExpression kiv(QStringLiteral("\\.kiv"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QString base = info.fileName().remove(kiv);
    const QString folder = path.left(path.size() - info.fileName().size());
    for (int n = 1;; ++n) {
        const QString candidate = folder + base + QStringLiteral("_(%1).kiv").arg(n);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

void TDatabaseHousekeeping::Run(const QString& root, const TKIVRegistry& registry) {
    const QString supplied = root + QStringLiteral("Data/KIVDB.mdb");
    if (QFileInfo::exists(supplied)) {
        const QString target = MakeDatabaseFileName(root + QStringLiteral("Data/KIVDB.kiv"));
        // The supplied file goes only once it is safely copied.
        if (QFile::copy(supplied, target)) {
            QFile::remove(supplied);
            registry.WriteActiveDatabase(target);
        }
    }
    MoveOldTemplates(root);
}

void TDatabaseHousekeeping::MoveOldTemplates(const QString& root) {
    const QString templates = root + QStringLiteral("Export/Templates/");
    const QString management = templates + QStringLiteral("Management/");
    QDir().mkpath(management);
    static const std::array<std::pair<const char*, const char*>, 4> renames = {{
        {"Template_001.xsl", "Addresslist simple.xsl"},
        {"Template_002.xsl", "Addresslist space.xsl"},
        {"Template_003.xsl", "Addresslist colors.xsl"},
        {"Template_004.xsl", "Addresslist advanced.xsl"},
    }};
    for (const auto& [oldName, newName] : renames) {
        const QString old = templates + QLatin1String(oldName);
        if (!QFileInfo::exists(old))
            continue;
        QFile::rename(old, templates + QLatin1String(newName));
        QFile::rename(templates + QLatin1String(newName), management + QLatin1String(newName));
        if (QFileInfo::exists(old))
            QFile::remove(old);
    }
    for (const auto& entry : renames) {
        const QString stray = templates + QLatin1String(entry.second);
        if (QFileInfo::exists(stray))
            QFile::remove(stray);
    }
}
