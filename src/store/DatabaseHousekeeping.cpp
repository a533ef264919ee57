#include "store/DatabaseHousekeeping.h"

#include "app/Glo.h"
#include "app/Journal.h"
#include "app/KIVRegistry.h"
#include "app/PendingNotices.h"
#include "platform/PalvaneError.h"
#include "platform/SafeFileWriter.h"
#include "platform/ServerAddress.h"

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

// The user's club data: the database files of Data/ other than the empty template.
bool IsPersonalData(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.endsWith(QLatin1String(".kiv"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive);
}

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Copies one file whole (a temporary file renamed into place), so a start killed half-way
// leaves the file either complete or missing, never cut short. A database is the user's
// alone (0600), as every database the program makes.
bool CopyFile(const QString& from, const QString& to, bool overwrite) {
    if (QFileInfo::exists(to) && (!overwrite || SameContents(from, to)))
        return false;
    QDir().mkpath(QFileInfo(to).absolutePath());
    const bool copied = TSafeFileWriter::CopyFile(from, to, overwrite);
    if (copied && IsPersonalData(to))
        QFile::setPermissions(to, OwnerOnly);
    return copied;
}

// The data root and its Data/ hold the club's personal data (databases, report data,
// pictures): only their owner may enter them (0700), and the databases are the owner's
// alone (0600), also those an earlier version left readable.
void ProtectDataFolder(const QString& root) {
    const QString data = root + QStringLiteral("Data");
    QDir().mkpath(data);
    for (const QString& folder : {root, data})
        QFile::setPermissions(folder, OwnerOnly | QFileDevice::ExeOwner);
    const QFileInfoList files =
        QDir(data).entryInfoList({QStringLiteral("*.kiv"), QStringLiteral("*.mdb")},
                                 QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files)
        if (file.permissions() & ~(OwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser))
            QFile::setPermissions(file.absoluteFilePath(), OwnerOnly);
}

// A free name for a user's template beside the shipped one of that name:
// "Addresslist space (yours).xsl", then "(yours 2)" and on.
QString FreeTemplateName(const QString& folder, const QString& name) {
    const QString base = QFileInfo(name).completeBaseName();
    for (int n = 1;; ++n) {
        const QString candidate =
            folder + base +
            (n == 1 ? QStringLiteral(" (yours).xsl") : QStringLiteral(" (yours %1).xsl").arg(n));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// Moves a template into the Management folder under its new name. A shipped file there
// already is kept, and so is the user's file: the same text needs no second copy, another
// goes beside it under a free name, which the journal tells.
void MoveTemplate(const QString& from, const QString& management, const QString& newName) {
    QString target = management + newName;
    if (QFileInfo::exists(target)) {
        if (SameContents(from, target)) {
            QFile::remove(from);
            return;
        }
        target = FreeTemplateName(management, newName);
    }
    if (!QFile::rename(from, target)) {
        WriteJournal(QStringLiteral("Could not move the template \"%1\" to \"%2\"; it stays "
                                    "where it is.")
                         .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(target)),
                     5);
        return;
    }
    if (QFileInfo(target).fileName() != newName)
        WriteJournal(QStringLiteral("The template \"%1\" differs from the program's \"%2\" "
                                    "and is kept beside it as \"%3\".")
                         .arg(QDir::toNativeSeparators(from), newName,
                              QDir::toNativeSeparators(target)),
                     4);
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
bool NeedsSuppliedDatabase(const QString& root, const TKIVRegistry& registry) {
    if (QFileInfo::exists(root + QStringLiteral("Data/KIVDB.kiv")))
        return false;
    const QString active = registry.ReadActiveDatabase();
    // A database on a server is one to open too.
    return !TServerAddress::IsServerText(active) && (active.isEmpty() || !QFileInfo(active).isFile());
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

void TDatabaseHousekeeping::SeedDataRoot(const QString& root, const QString& shareDir,
                                         const TKIVRegistry& registry) {
    if (QDir::cleanPath(QFileInfo(root).absoluteFilePath()) ==
        QDir::cleanPath(QFileInfo(shareDir).absoluteFilePath()))
        return;
    const QString supplied = QStringLiteral("Data/KIVDB.mdb");
    ProtectDataFolder(root);
    const bool complete = QFileInfo::exists(SeededMarker(root));
    const bool seedSupplied = !complete && NeedsSuppliedDatabase(root, registry);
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
        ProtectDataFolder(root);
        const QString target = MakeDatabaseFileName(root + QStringLiteral("Data/KIVDB.kiv"));
        // The supplied file goes only once it is safely copied.
        try {
            if (CopyFile(supplied, target, false)) {
                QFile::remove(supplied);
                // The default database, unless the user works on a server's.
                if (!TServerAddress::IsServerText(registry.ReadActiveDatabase()))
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
    // A user's template is never deleted: it may be the only copy of his work.
    for (const auto& [oldName, newName] : renames) {
        const QString old = templates + QLatin1String(oldName);
        if (QFileInfo::exists(old))
            MoveTemplate(old, management, QLatin1String(newName));
    }
    for (const auto& entry : renames) {
        const QString stray = templates + QLatin1String(entry.second);
        if (QFileInfo::exists(stray))
            MoveTemplate(stray, management, QLatin1String(entry.second));
    }
}
