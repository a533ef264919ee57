#include "store/DatabaseHousekeeping.h"

#include "app/Glo.h"
#include "app/KIVRegistry.h"
#include "platform/PalvaneError.h"
#include "app/PendingNotices.h"
#include "platform/SafeFileWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <utility>

namespace {

// A refreshed file that is already up to date is not written again at every start.
bool SameContents(const QString& a, const QString& b) {
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) ||
        !second.open(QIODevice::ReadOnly))
        return false;
    while (!first.atEnd()) {
        const QByteArray block = first.read(1 << 16);
        if (block.isEmpty() || block != second.read(block.size()))
            return false;
    }
    return true;
}

// Copies one file whole (a temporary file renamed into place), so a start killed half-way
// leaves the file either complete or missing, never cut short.
bool CopyFile(const QString& from, const QString& to, bool overwrite) {
    if (QFileInfo::exists(to) && (!overwrite || SameContents(from, to)))
        return false;
    QDir().mkpath(QFileInfo(to).absolutePath());
    return TSafeFileWriter::CopyFile(from, to, overwrite);
}

void ReportSeedFailure(const QString& root, const EPalvaneError& error) {
    TPendingNotices::Add(
        QStringLiteral("Some of the program's files could not be copied into %1:\n%2")
            .arg(QDir::toNativeSeparators(root), error.Message()));
}

// The shipped files the program never writes: brought up to date at every start.
bool IsRefreshed(const QString& relative) {
    return relative == QLatin1String("Data/KIVDB.dat") ||
           relative == QLatin1String("Data/xml/MVPGSDefault.xml") ||
           relative.startsWith(QLatin1String("Help/"));
}

// The supplied database becomes the default database at the next start, and then is
// gone; it is seeded again only while there is no database at all to open.
bool NeedsSuppliedDatabase(const QString& root) {
    if (QFileInfo::exists(root + QStringLiteral("Data/KIVDB.kiv")))
        return false;
    const QString active = TKIVRegistry().ReadActiveDatabase();
    return active.isEmpty() || !QFileInfo(active).isFile();
}

// Written once every shipped file has been seeded; until then each start fills in what
// is missing. After it, a file the user deleted stays deleted.
QString SeededMarker(const QString& root) {
    return root + QStringLiteral("Data/.seeded");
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
        try {
            CopyFile(file, target, overwrite);
        } catch (const EPalvaneError&) {
            ok = false;
        }
    }
    return ok;
}

void TDatabaseHousekeeping::SeedDataRoot(const QString& root, const QString& shareDir) {
    if (QDir::cleanPath(QFileInfo(root).absoluteFilePath()) ==
        QDir::cleanPath(QFileInfo(shareDir).absoluteFilePath()))
        return;
    const QString supplied = QStringLiteral("Data/KIVDB.mdb");
    const bool complete = QFileInfo::exists(SeededMarker(root));
    const bool seedSupplied = !complete && NeedsSuppliedDatabase(root);
    bool failed = false;
    // File by file: whatever an earlier, interrupted start left out is filled in now.
    const QDir source(shareDir);
    QDirIterator files(shareDir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString relative = source.relativeFilePath(file);
        const bool refreshed = IsRefreshed(relative);
        if ((complete && !refreshed) || (relative == supplied && !seedSupplied))
            continue;
        try {
            CopyFile(file, root + relative, refreshed);
        } catch (const EPalvaneError& error) {
            failed = true;
            ReportSeedFailure(root, error);
        }
    }
    if (complete || failed)
        return;
    try {
        TSafeFileWriter::WriteFile(SeededMarker(root), VersionText().toUtf8() + '\n');
    } catch (const EPalvaneError& error) {
        ReportSeedFailure(root, error);
    }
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
        try {
            if (TSafeFileWriter::CopyFile(supplied, target, false)) {
                QFile::remove(supplied);
                registry.WriteActiveDatabase(target);
            }
        } catch (const EPalvaneError& error) {
            ReportSeedFailure(root, error);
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
