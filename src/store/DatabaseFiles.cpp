#include "store/DatabaseFiles.h"

#include "app/Glo.h"
#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "platform/DatabaseFileCopy.h"
#include "platform/PalvaneError.h"
#include "store/DataBaseDataModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

const QString Extension = QStringLiteral(".kiv");
// File names hold at most 255 bytes; room is left for ".kiv" and a "_(n)" number.
constexpr qsizetype MaxNameBytes = 200;

[[noreturn]] void Fail(const QString& message) {
    throw EPalvaneError(message, QStringLiteral("EInOutError"));
}

QString UpToFirstDot(const QString& name) {
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Removes the temporary copy unless it was renamed into place.
class TTemporaryTarget {
public:
    explicit TTemporaryTarget(const QString& target) {
        const QFileInfo info(target);
        if (!info.absoluteDir().exists())
            Fail(QStringLiteral("The folder %1 does not exist.")
                     .arg(Quoted(QDir::toNativeSeparators(info.absolutePath()))));
        QTemporaryFile file(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.part")
                                                            .arg(info.fileName().left(100))));
        file.setAutoRemove(false);
        if (!file.open())
            Fail(QStringLiteral("Cannot create a file in %1. %2")
                     .arg(Quoted(QDir::toNativeSeparators(info.absolutePath())),
                          file.errorString()));
        m_path = file.fileName();
    }
    ~TTemporaryTarget() {
        if (m_path.isEmpty())
            return;
        QFile::remove(m_path);
        QFile::remove(m_path + QStringLiteral("-journal"));
    }
    TTemporaryTarget(const TTemporaryTarget&) = delete;
    TTemporaryTarget& operator=(const TTemporaryTarget&) = delete;

    const QString& Path() const { return m_path; }
    void Kept() { m_path.clear(); }

private:
    QString m_path;
};

} // namespace

QString TDatabaseFiles::Root() {
    QString root = Glo().Registry().ReadRoot();
    if (root.isEmpty())
        root = TPaths::DataRoot();
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

QString TDatabaseFiles::DataFolder() {
    return Root() + QStringLiteral("Data/");
}

QString TDatabaseFiles::TemplateFile() {
    return DataFolder() + QStringLiteral("KIVDB.dat");
}

TKIVDatabaseList TDatabaseFiles::List() {
    const QString active = Glo().Registry().ReadActiveDatabase();
    const QFileInfoList entries =
        QDir(DataFolder())
            .entryInfoList({QStringLiteral("*.kiv")}, QDir::Files | QDir::Hidden | QDir::System,
                           QDir::Name | QDir::IgnoreCase);
    TKIVDatabaseList list;
    for (const QFileInfo& entry : entries) {
        const QString path = DataFolder() + entry.fileName();
        list.push_back(std::make_unique<TKIVDatabase>(
            entry, path.compare(active, Qt::CaseInsensitive) == 0));
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a->DisplayName().compare(b->DisplayName(), Qt::CaseInsensitive) < 0;
    });
    return list;
}

QString TDatabaseFiles::NameProblem(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Enter a name for the database.");
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("A database name cannot contain \"/\" or \"\\\".");
    if (trimmed.startsWith(QLatin1Char('.')) || name.contains(QStringLiteral("..")))
        return QStringLiteral("A database name cannot start with \".\" or contain \"..\".");
    if (std::any_of(name.begin(), name.end(), [](QChar c) {
            return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
        }))
        return QStringLiteral("A database name cannot contain control characters.");
    if (name.toUtf8().size() > MaxNameBytes)
        return QStringLiteral("The database name is too long.");
    return QString();
}

QString TDatabaseFiles::NewDatabaseTarget(const QString& name) {
    const QString folder = DataFolder();
    const QString base = name.trimmed();
    // The trimmed name counts too: a copy never lands on an existing file.
    if (!QFileInfo::exists(folder + name + Extension) &&
        !QFileInfo::exists(folder + base + Extension))
        return folder + base + Extension;
    for (int n = 1;; ++n) {
        const QString candidate = folder + base + QStringLiteral("_(%1)").arg(n) + Extension;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString TDatabaseFiles::CreateDatabase(const QString& name) {
    const QString problem = NameProblem(name);
    if (!problem.isEmpty())
        Fail(problem);
    const QString target = NewDatabaseTarget(name);
    CopyDatabase(TemplateFile(), target, false);
    SetFileDate(target, QDateTime::currentDateTime());
    return target;
}

QString TDatabaseFiles::RenameDatabase(TDataBaseDataModule* store, const TKIVDatabase& entry,
                                       const QString& newName) {
    const QString problem = NameProblem(newName);
    if (!problem.isEmpty())
        Fail(problem);
    const QString from = entry.FullPath();
    if (!QFileInfo(from).isFile())
        Fail(QStringLiteral("The database %1 does not exist.").arg(Quoted(entry.DisplayName())));
    const QString to = DataFolder() + newName + Extension;
    if (QFileInfo::exists(to) && !SameFile(from, to))
        Fail(QStringLiteral("A database named %1 already exists.").arg(Quoted(newName)));

    // The open file is closed even when its path is spelt differently: SQLite finds its
    // journal by the file's name.
    const bool wasActive =
        store && (store->IsActiveDatabase(from) ||
                  (store->IsOpen() && SameFile(store->DatabaseFile(), from)));
    if (wasActive)
        store->CloseDatabase();
    QFile file(from);
    if (!file.rename(to)) {
        const QString why = file.errorString();
        if (wasActive) {
            try {
                store->OpenDatabaseFile(from);
            } catch (const EPalvaneError&) {
                // The rename's own failure is the one to report; the active database
                // still names the existing file.
            }
        }
        Fail(QStringLiteral("Could not rename the database %1 to %2. %3")
                 .arg(Quoted(entry.DisplayName()), Quoted(newName), why));
    }
    if (wasActive) {
        const TKIVRegistry& registry = Glo().Registry();
        registry.WriteActiveDatabase(to);
        store->OpenDatabaseFile(registry.ReadActiveDatabase());
    }
    return to;
}

void TDatabaseFiles::DeleteDatabase(const TDataBaseDataModule* store, const TKIVDatabase& entry) {
    const QString path = entry.FullPath();
    const QString active = Glo().Registry().ReadActiveDatabase();
    if (entry.Active() || path.compare(active, Qt::CaseInsensitive) == 0 ||
        SameFile(path, active) ||
        (store && store->IsOpen() && SameFile(store->DatabaseFile(), path)))
        Fail(QStringLiteral("The active database cannot be deleted."));
    QFile file(path);
    if (!file.remove())
        Fail(QStringLiteral("Could not delete the database %1. %2")
                 .arg(Quoted(entry.DisplayName()), file.errorString()));
    // A journal left by a crash would otherwise be played into a later file of this name.
    QFile::remove(path + QStringLiteral("-journal"));
}

void TDatabaseFiles::CopyDatabase(const QString& source, const QString& target, bool replace) {
    if (SameFile(source, target))
        Fail(QStringLiteral("A database cannot be copied onto itself."));
    if (!replace && QFileInfo::exists(target))
        Fail(QStringLiteral("The file %1 already exists.")
                 .arg(Quoted(QDir::toNativeSeparators(target))));
    TTemporaryTarget temporary(target);
    TDatabaseFileCopy::Copy(source, temporary.Path());
    if (replace) {
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(temporary.Path()).toStdString(),
                                QFile::encodeName(target).toStdString(), error);
        if (error)
            Fail(QStringLiteral("Cannot write %1. %2")
                     .arg(Quoted(QDir::toNativeSeparators(target)),
                          QString::fromLocal8Bit(error.message())));
    } else {
        // Never over a file that turned up meanwhile.
        QFile file(temporary.Path());
        if (!file.rename(target))
            Fail(QStringLiteral("Cannot write %1. %2")
                     .arg(Quoted(QDir::toNativeSeparators(target)), file.errorString()));
    }
    temporary.Kept();
}

void TDatabaseFiles::Backup(const QString& source, const QString& target, bool replace) {
    CopyDatabase(source, target, replace);
    SetFileDate(target, QDateTime::currentDateTime());
}

const QStringList& TDatabaseFiles::ProgramTables() {
    static const QStringList tables = {
        QStringLiteral("tblPlayer"),          QStringLiteral("tblTeam"),
        QStringLiteral("tblClub"),            QStringLiteral("tblContact"),
        QStringLiteral("tblContactType"),     QStringLiteral("tblContactLocation"),
        QStringLiteral("tblCountry"),         QStringLiteral("tblCity"),
        QStringLiteral("tblGameType"),        QStringLiteral("tblArenaCourt"),
        QStringLiteral("tblGameEventType"),   QStringLiteral("tblAmericanState"),
        QStringLiteral("tblCalenderEvent"),   QStringLiteral("tblPictures"),
        QStringLiteral("tblPlayer_x_Team"),   QStringLiteral("tblPlayer_x_Contact"),
        QStringLiteral("tblTeam_x_Contact"),  QStringLiteral("tblClub_x_Contact"),
        QStringLiteral("tblCountry_x_City"),  QStringLiteral("tblPlayer_x_Picture"),
    };
    return tables;
}

void TDatabaseFiles::CheckPalvaneDatabase(const QString& path) {
    const QStringList tables = TDatabaseFileCopy::TableNames(path);
    for (const QString& table : ProgramTables())
        if (!tables.contains(table, Qt::CaseInsensitive))
            throw EPalvaneError(QStringLiteral("%1 is not a Palvane database.")
                                    .arg(Quoted(QFileInfo(path).fileName())),
                                QStringLiteral("EDatabaseError"));
}

bool TDatabaseFiles::IsPalvaneDatabase(const QString& path) {
    try {
        CheckPalvaneDatabase(path);
        return true;
    } catch (const EPalvaneError&) {
        return false;
    }
}

QString TDatabaseFiles::RestoreTarget(const QString& chosen) {
    const QString folder = DataFolder();
    QString name = QFileInfo(chosen).fileName();
    // Only "*.kiv" files are listed, so the copy gets that extension.
    if (!name.endsWith(Extension, Qt::CaseInsensitive))
        name = UpToFirstDot(name) + Extension;
    QString target = folder + name;
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = folder + UpToFirstDot(QFileInfo(target).fileName()) + QString::number(n) +
                 Extension;
    return target;
}

QString TDatabaseFiles::Restore(const QString& chosen) {
    CheckPalvaneDatabase(chosen);
    const QString target = RestoreTarget(chosen);
    CopyDatabase(chosen, target, false);
    SetFileDate(target, QDateTime::currentDateTime());
    return target;
}

bool TDatabaseFiles::SameFile(const QString& first, const QString& second) {
    // Device and inode: hard links, symbolic links and spellings all count.
    std::error_code error;
    const bool same = std::filesystem::equivalent(QFile::encodeName(first).toStdString(),
                                                  QFile::encodeName(second).toStdString(), error);
    return !error && same;
}

bool SetFileDate(const QString& path, const QDateTime& moment) {
    QFile file(path);
    // ReadWrite: WriteOnly alone would empty the file.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    return file.setFileTime(moment, QFileDevice::FileModificationTime);
}
