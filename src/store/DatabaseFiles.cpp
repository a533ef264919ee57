#include "store/DatabaseFiles.h"

#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "platform/DatabaseFileCopy.h"
#include "platform/PalvaneError.h"
#include "platform/SqliteEngine.h"
#include "store/DataBaseDataModule.h"
#include "store/DatabaseCheck.h"
#include "store/HistorySchema.h"
#include "store/TemporaryDatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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

// The files here are SQLite files; their failures read in its words.
const TSqlDialect& Dialect() {
    static const TSqliteDialect dialect;
    return dialect;
}

} // namespace

TDatabaseFiles::TDatabaseFiles(const TKIVRegistry& registry) : m_registry(registry) {}

QString TDatabaseFiles::Root() const {
    QString root = m_registry.ReadRoot();
    if (root.isEmpty())
        root = TPaths::DataRoot();
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

QString TDatabaseFiles::DataFolder() const {
    return Root() + QStringLiteral("Data/");
}

QString TDatabaseFiles::TemplateFile() const {
    return DataFolder() + QStringLiteral("KIVDB.dat");
}

TKIVDatabaseList TDatabaseFiles::List() const {
    const QString active = m_registry.ReadActiveDatabase();
    const QString folder = DataFolder();
    const QFileInfoList entries =
        QDir(folder)
            .entryInfoList({QStringLiteral("*.kiv")}, QDir::Files | QDir::Hidden | QDir::System,
                           QDir::Name | QDir::IgnoreCase);
    TKIVDatabaseList list;
    for (const QFileInfo& entry : entries) {
        const QString path = folder + entry.fileName();
        // Exact: on Linux "KIVDB.kiv" and "kivdb.kiv" are two files. Where the file system
        // ignores letter case, both names reach one file, and that counts.
        list.push_back(
            std::make_unique<TKIVDatabase>(entry, folder, path == active || SameFile(path, active)));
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

QString TDatabaseFiles::NewDatabaseTarget(const QString& name) const {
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

QString TDatabaseFiles::CreateDatabase(const QString& name) const {
    const QString problem = NameProblem(name);
    if (!problem.isEmpty())
        Fail(problem);
    const QString target = NewDatabaseTarget(name);
    try {
        CopyDatabase(TemplateFile(), target, false);
    } catch (const EPalvaneError& error) {
        throw EPalvaneError(QStringLiteral("Palvane cannot create the database %1: %2")
                                .arg(Quoted(name.trimmed()),
                                     TDatabaseCheck::Reason(Dialect(), error.Message())),
                            error.ClassName());
    }
    SetFileDate(target, QDateTime::currentDateTime());
    return target;
}

QString TDatabaseFiles::RenameDatabase(TDataBaseDataModule* store, const TKIVDatabase& entry,
                                       const QString& newName) const {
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
        m_registry.WriteActiveDatabase(to);
        store->OpenDatabaseFile(m_registry.ReadActiveDatabase());
    }
    return to;
}

void TDatabaseFiles::DeleteDatabase(const TDataBaseDataModule* store,
                                    const TKIVDatabase& entry) const {
    const QString path = entry.FullPath();
    if (IsInUse(store, entry))
        Fail(QStringLiteral("The active database cannot be deleted."));
    QFile file(path);
    if (!file.remove())
        Fail(QStringLiteral("Could not delete the database %1. %2")
                 .arg(Quoted(entry.DisplayName()), file.errorString()));
    // A journal left by a crash would otherwise be played into a later file of this name.
    QFile::remove(path + QStringLiteral("-journal"));
}

void TDatabaseFiles::CopyDatabase(const QString& source, const QString& target, bool replace,
                                  const TDatabaseFileCopy::TStep& step) {
    if (SameFile(source, target))
        Fail(QStringLiteral("A database cannot be copied onto itself."));
    if (!replace && QFileInfo::exists(target))
        Fail(QStringLiteral("The file %1 already exists.")
                 .arg(Quoted(QDir::toNativeSeparators(target))));
    TTemporaryDatabaseFile temporary(target);
    temporary.CopyFrom(source, step);
    temporary.PlaceAt(target, replace);
}

void TDatabaseFiles::Backup(const QString& source, const QString& target, bool replace,
                            const TDatabaseFileCopy::TStep& step) {
    CopyDatabase(source, target, replace, step);
    SetFileDate(target, QDateTime::currentDateTime());
}

void TDatabaseFiles::CheckPalvaneDatabase(const QString& path) {
    try {
        if (!QFileInfo(path).isFile())
            TDatabaseEngine::ThrowError(QStringLiteral("unable to open database file"));
        try {
            TSqliteEngine engine;
            engine.Open(path, TDatabaseEngine::TMode::ReadOnly);
            TDatabaseCheck::Check(engine);
        } catch (const EPalvaneError&) {
            if (!TDatabaseFileCopy::HasJournal(path))
                throw;
            // A crash's journal: what SQLite makes of it is checked, on a copy, so the
            // file itself stays as it is.
            QTemporaryDir folder;
            if (!folder.isValid())
                throw;
            const QString copy = folder.filePath(QStringLiteral("check.kiv"));
            TDatabaseFileCopy::Copy(path, copy);
            TSqliteEngine engine;
            engine.Open(copy);
            TDatabaseCheck::Check(engine);
        }
    } catch (const EPalvaneError& error) {
        throw EPalvaneError(TDatabaseCheck::Reason(Dialect(), error.Message()),
                            QStringLiteral("EDatabaseError"));
    }
}

bool TDatabaseFiles::IsPalvaneDatabase(const QString& path) {
    try {
        CheckPalvaneDatabase(path);
        return true;
    } catch (const EPalvaneError&) {
        return false;
    }
}

QString TDatabaseFiles::RestoreTarget(const QString& chosen) const {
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

QString TDatabaseFiles::Restore(const QString& chosen, const TDatabaseFileCopy::TStep& step) const {
    try {
        const QString target = RestoreTarget(chosen);
        TTemporaryDatabaseFile temporary(target);
        // Checked on the copy: SQLite may roll back a crash's journal, which it does only
        // on a file it may write, and the chosen file is not the program's to change.
        temporary.CopyFrom(chosen, step);
        {
            TSqliteEngine engine;
            engine.Open(temporary.Path());
            TDatabaseCheck::Check(engine);
            // The history's triggers are the program's own, but a file could carry any
            // statement under their names: they are dropped here and made anew by the
            // program when it opens the file.
            THistorySchema::DropTriggers(engine);
            // Triggers and views run with every statement on the tables: the program
            // makes none, so a file carrying some is not taken in.
            const QStringList foreign = TDatabaseCheck::ForeignObjects(engine);
            if (!foreign.isEmpty())
                TDatabaseEngine::ThrowError(
                    QStringLiteral("it carries triggers or views that Palvane does not make "
                                   "(%1).")
                        .arg(foreign.join(QStringLiteral(", "))));
        }
        // A Cancel pressed during the check still keeps the copy out.
        const qint64 size = QFileInfo(temporary.Path()).size();
        if (step && !step(size, size))
            throw EPalvaneError(QStringLiteral("The restore was cancelled."),
                                QStringLiteral("EAbort"));
        temporary.PlaceAt(target, false);
        SetFileDate(target, QDateTime::currentDateTime());
        return target;
    } catch (const EPalvaneError& error) {
        throw EPalvaneError(QStringLiteral("Palvane cannot restore %1: %2 Nothing was restored.")
                                .arg(Quoted(QFileInfo(chosen).fileName()),
                                     TDatabaseCheck::Reason(Dialect(), error.Message())),
                            error.ClassName());
    }
}

bool TDatabaseFiles::IsInUse(const TDataBaseDataModule* store, const TKIVDatabase& entry) const {
    // With the store at hand, only the file it has open: an active database that failed
    // to open can be opened again or deleted.
    if (store)
        return store->IsOpen() && SameFile(store->DatabaseFile(), entry.FullPath());
    const QString active = m_registry.ReadActiveDatabase();
    return entry.Active() || entry.FullPath() == active || SameFile(entry.FullPath(), active);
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
