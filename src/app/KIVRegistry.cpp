/*
 * Keeps the JSON settings file in a single in-memory cache and serves every TKIVRegistry call
 * through a short-lived TOpenKey. Each TOpenKey locks the cache's mutex for its whole life and
 * takes a copy of the store, which is reloaded first when the configured file name or the file's
 * stat stamp changed. It works on a copy of one key's object; on destruction it puts the object
 * back and saves the whole store only if something changed. The cached copy and stamp change only
 * after a successful write, so memory matches what the file last held.
 */
#include "app/KIVRegistry.h"

#include "platform/PalvaneError.h"
#include "app/Paths.h"
#include "app/PendingNotices.h"
#include "platform/SafeFileWriter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>
#include <mutex>
#include <optional>

#include <sys/stat.h>

// Each key path, backslashes included, is one member name of the file's top-level object; nothing
// splits it into nested objects.
const QString TKIVRegistry::ProgramKey = QStringLiteral("\\Software\\Velmark\\Palvane");
const QString TKIVRegistry::PathsKey = QStringLiteral("\\Software\\Velmark\\Palvane\\Paths");
const QString TKIVRegistry::ManagementKey =
    QStringLiteral("\\Software\\Velmark\\Palvane\\Views\\Management");
const QString TKIVRegistry::ReportsKey =
    QStringLiteral("\\Software\\Velmark\\Palvane\\Views\\Reports");
const QString TKIVRegistry::StatisticsKey =
    QStringLiteral("\\Software\\Velmark\\Palvane\\Views\\Statistics");

namespace {

const QString rootValue = QStringLiteral("root");
const QString activeDatabaseValue = QStringLiteral("active_database");
const QString quickFilterFieldValue = QStringLiteral("quickfilter_field");
const QString informationVisibleValue = QStringLiteral("information_visible");
const QString historyDaysValue = QStringLiteral("history_days");

// What identifies one state of the file on disk: another program instance that writes
// it changes at least one of these.
struct TFileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;

    static TFileStamp Of(const QString& fileName) {
        TFileStamp stamp;
        struct stat info;
        // A failed stat leaves every field zero, so two checks of a still-missing file compare
        // equal and cause no reload.
        if (::stat(QFile::encodeName(fileName).constData(), &info) != 0)
            return stamp;
        stamp.exists = true;
        stamp.device = info.st_dev;
        stamp.inode = info.st_ino;
        stamp.size = info.st_size;
        // Nanoseconds are compared too, so a rewrite within the same second is still noticed; a
        // rename over the file also changes the inode even if size and time match.
        stamp.modifiedSeconds = info.st_mtim.tv_sec;
        stamp.modifiedNanoseconds = info.st_mtim.tv_nsec;
        return stamp;
    }

    bool operator==(const TFileStamp&) const = default;
};

// The settings file, read once and kept in memory for the whole process. It is read again
// only when the file's name changes (the environment names another folder) or the file
// changed on disk since it was read or written here.
class TStoreCache {
public:
    static TStoreCache& Instance() {
        static TStoreCache cache;
        return cache;
    }

    std::mutex& Lock() { return m_lock; }

    // The store as the file holds it.
    const QJsonObject& Store() {
        const QString fileName = TPaths::ConfigFile();
        // Reloads when nothing is loaded yet, after Forget, when TPaths::ConfigFile() now names
        // another file, or when the stat stamp differs.
        if (!m_loaded || fileName != m_fileName || TFileStamp::Of(fileName) != m_stamp)
            Load(fileName);
        return m_store;
    }

    // Writes the store; the copy in memory changes only when the file did.
    void Save(const QJsonObject& store) {
        if (m_readOnly)
            return; // a file that could not be read is never replaced
        try {
            QDir().mkpath(QFileInfo(m_fileName).absolutePath());
            TSafeFileWriter::WriteFile(m_fileName, QJsonDocument(store).toJson());
        } catch (const EPalvaneError& error) {
            // Settings never fail the caller; the old file stays as it was.
            if (!m_warned)
                qWarning("%s", qUtf8Printable(error.Message()));
            m_warned = true;
            return;
        }
        // Cached only after the write succeeded, and the stamp is taken from the new file so the
        // next Store() does not read back this process's own write.
        m_store = store;
        m_stamp = TFileStamp::Of(m_fileName);
    }

    void Forget() { m_loaded = false; }

private:
    void Load(const QString& fileName) {
        m_fileName = fileName;
        // Every reload resets the flags, so a file that was unreadable or unwritable before gets
        // another chance once its name changes or Forget is called.
        m_store = QJsonObject();
        m_readOnly = false;
        m_warned = false;
        m_loaded = true;
        m_stamp = TFileStamp::Of(fileName);
        // A missing file is an empty store; the first save creates it.
        if (!m_stamp.exists)
            return;
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            m_readOnly = true;
            TPendingNotices::Add(
                QStringLiteral("The settings file %1 cannot be read (%2). The program uses "
                               "its default settings and leaves the file as it is.")
                    .arg(QDir::toNativeSeparators(fileName), file.errorString()));
            return;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        // A top-level array or scalar parses but is not an object, so it is set aside like a parse
        // failure, with its own reason.
        if (document.isObject()) {
            m_store = document.object();
            return;
        }
        file.close();
        SetAside(fileName,
                 document.isNull() ? error.errorString() : QStringLiteral("not a settings object"));
    }

    // Keeps a damaged file beside the new one, so nothing the user had is thrown away.
    void SetAside(const QString& fileName, const QString& reason) {
        const QString base =
            fileName + QStringLiteral(".bad-") + QDate::currentDate().toString(Qt::ISODate);
        QString kept = base;
        for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
            kept = base + QLatin1Char('-') + QString::number(n);
        if (!QFile::rename(fileName, kept)) {
            m_readOnly = true;
            TPendingNotices::Add(
                QStringLiteral("The settings file %1 is damaged (%2) and could not be moved "
                               "aside. The program uses its default settings and leaves the "
                               "file as it is.")
                    .arg(QDir::toNativeSeparators(fileName), reason));
            return;
        }
        // The file is gone now, so the stamp records it as missing and the next Store() keeps the
        // empty store instead of reloading.
        m_stamp = TFileStamp::Of(fileName);
        TPendingNotices::Add(QStringLiteral("The settings file was damaged (%1), so the settings "
                                            "were reset. The old file is kept as %2.")
                                 .arg(reason, QDir::toNativeSeparators(kept)));
    }

    std::mutex m_lock;
    QString m_fileName;
    QJsonObject m_store;
    TFileStamp m_stamp;
    bool m_loaded = false;
    // Set when the file could not be read or moved aside; Save then writes nothing for as long as
    // the cache holds this file.
    bool m_readOnly = false;
    bool m_warned = false; // a failed write is said once per file
};

// One open key of the store held in memory: creates the key when it is missing and
// writes the store back on close when anything changed.
class TOpenKey {
public:
    // Members are built in declaration order, so the guard locks the mutex before the store is
    // copied, and the lock is held until the destructor's Save has finished.
    explicit TOpenKey(const QString& key)
        : m_guard(TStoreCache::Instance().Lock()), m_key(key),
          m_store(TStoreCache::Instance().Store()) {
        const QJsonValue keyValue = m_store.value(m_key);
        if (keyValue.isObject()) {
            m_values = keyValue.toObject();
        } else {
            m_changed = true; // a missing key is created, also when only reading
        }
    }

    ~TOpenKey() {
        if (!m_changed)
            return;
        m_store.insert(m_key, m_values);
        TStoreCache::Instance().Save(m_store);
    }

    TOpenKey(const TOpenKey&) = delete;
    TOpenKey& operator=(const TOpenKey&) = delete;

    QJsonValue Value(const QString& name) const { return m_values.value(name); }

    // A 32-bit integer, or nothing when the value is absent or of another kind.
    std::optional<int> Integer(const QString& name) const {
        const QJsonValue value = Value(name);
        if (!value.isDouble())
            return std::nullopt;
        // JSON numbers are doubles: 11.0 gives 11, while 11.5 or 3e9 give nothing.
        const double number = value.toDouble();
        if (number != std::floor(number) || number < std::numeric_limits<qint32>::min() ||
            number > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return int(number);
    }

    void Set(const QString& name, const QJsonValue& value) {
        // An equal value already present leaves m_changed unset, so rewriting a setting to its
        // current value writes no file.
        if (m_values.value(name) == value && m_values.contains(name))
            return;
        m_values.insert(name, value);
        m_changed = true;
    }

private:
    std::lock_guard<std::mutex> m_guard;
    QString m_key;
    QJsonObject m_store;
    QJsonObject m_values;
    bool m_changed = false;
};

} // namespace

void TKIVRegistry::Reload() {
    // Taken so the cache is not dropped while a TOpenKey on another thread is working with it.
    const std::lock_guard guard(TStoreCache::Instance().Lock());
    TStoreCache::Instance().Forget();
}

void TKIVRegistry::WriteBoolValue(const QString& key, const QString& name, bool value) const {
    // Stored as the integer 1 or 0, the form ReadBoolValue and Integer expect.
    TOpenKey(key).Set(name, value ? 1 : 0);
}

bool TKIVRegistry::ReadBoolValue(const QString& key, const QString& name, bool defaultValue) const {
    TOpenKey open(key);
    // Absent gives the default; present gives true only for exactly 1, so 0, 2, 1.5 or the text
    // "1" all read as false.
    if (open.Value(name).isUndefined())
        return defaultValue;
    return open.Integer(name) == 1;
}

void TKIVRegistry::WriteText(const QString& key, const QString& name, const QString& value) const {
    TOpenKey(key).Set(name, value);
}

QString TKIVRegistry::ReadText(const QString& key, const QString& name,
                               const QString& defaultValue) const {
    TOpenKey open(key);
    const QJsonValue value = open.Value(name);
    return value.isString() ? value.toString() : defaultValue;
}

void TKIVRegistry::WriteRoot(const QString& text, bool useProgramFolder) const {
    WriteText(PathsKey, rootValue, useProgramFolder ? TPaths::DataRoot() : text);
}

QString TKIVRegistry::ReadRoot() const {
    return ReadText(PathsKey, rootValue);
}

void TKIVRegistry::WriteActiveDatabase(const QString& path) const {
    WriteText(PathsKey, activeDatabaseValue, path);
}

QString TKIVRegistry::ReadActiveDatabase() const {
    return ReadText(PathsKey, activeDatabaseValue);
}

void TKIVRegistry::SetShortcutVisible(bool value) const {
    WriteBoolValue(ProgramKey, QStringLiteral("shortcut_visible"), value);
}

bool TKIVRegistry::GetShortcutVisible() const {
    return ReadBoolValue(ProgramKey, QStringLiteral("shortcut_visible"), true);
}

void TKIVRegistry::SetFolderVisible(bool value) const {
    WriteBoolValue(ManagementKey, QStringLiteral("folder_visible"), value);
}

bool TKIVRegistry::GetFolderVisible() const {
    return ReadBoolValue(ManagementKey, QStringLiteral("folder_visible"), true);
}

void TKIVRegistry::SetQuickFilterVisible(bool value) const {
    WriteBoolValue(ManagementKey, QStringLiteral("quickfilter_visible"), value);
}

bool TKIVRegistry::GetQuickFilterVisible() const {
    return ReadBoolValue(ManagementKey, QStringLiteral("quickfilter_visible"), true);
}

void TKIVRegistry::SetInformationVisible(const QString& viewKey, bool value) const {
    WriteBoolValue(viewKey, informationVisibleValue, value);
}

bool TKIVRegistry::GetInformationVisible(const QString& viewKey) const {
    return ReadBoolValue(viewKey, informationVisibleValue, true);
}

void TKIVRegistry::SetInformationVisible(bool value) const {
    SetInformationVisible(ManagementKey, value);
}

bool TKIVRegistry::GetInformationVisible() const {
    return GetInformationVisible(ManagementKey);
}

void TKIVRegistry::SetReportsInformationVisible(bool value) const {
    SetInformationVisible(ReportsKey, value);
}

bool TKIVRegistry::GetReportsInformationVisible() const {
    return GetInformationVisible(ReportsKey);
}

void TKIVRegistry::SetStatisticsInformationVisible(bool value) const {
    SetInformationVisible(StatisticsKey, value);
}

bool TKIVRegistry::GetStatisticsInformationVisible() const {
    return GetInformationVisible(StatisticsKey);
}

void TKIVRegistry::SetQuickFilterField(int field) const {
    // For example -1 is stored as 11; any other value, including 0, is stored unchanged.
    TOpenKey(ManagementKey).Set(quickFilterFieldValue, field < 0 ? DefaultQuickFilterField : field);
}

int TKIVRegistry::GetQuickFilterField() const {
    {
        TOpenKey open(ManagementKey);
        if (open.Value(quickFilterFieldValue).isUndefined())
            return DefaultQuickFilterField;
        if (const std::optional<int> field = open.Integer(quickFilterFieldValue))
            return *field;
    }
    // Stored as something else than an integer: repair it first.
    SetQuickFilterField(DefaultQuickFilterField);
    // Read back rather than returning 11 directly, so the result matches the store; value_or
    // covers a store that could not be saved and still holds the old value.
    return TOpenKey(ManagementKey).Integer(quickFilterFieldValue).value_or(DefaultQuickFilterField);
}

QString TKIVRegistry::ReadWebSiteAddress() const {
    return ReadText(ProgramKey, QStringLiteral("website"),
                    QStringLiteral("https://www.palvane.example/"));
}

void TKIVRegistry::WriteWebSiteAddress(const QString& address) const {
    WriteText(ProgramKey, QStringLiteral("website"), address);
}

QString TKIVRegistry::ReadTemplateServerAddress() const {
    return ReadText(ProgramKey, QStringLiteral("template_server"),
                    QStringLiteral("https://templates.palvane.example/"));
}

void TKIVRegistry::WriteTemplateServerAddress(const QString& address) const {
    WriteText(ProgramKey, QStringLiteral("template_server"), address);
}

int TKIVRegistry::ReadHistoryDays(int defaultDays) const {
    // The temporary TOpenKey lives to the end of this statement, so the lock is released before
    // the test; a stored 0 or -5 with a default of 30 gives 30.
    const std::optional<int> days = TOpenKey(ProgramKey).Integer(historyDaysValue);
    return days && *days > 0 ? *days : defaultDays;
}

void TKIVRegistry::WriteHistoryDays(int days) const {
    // Any integer is stored as given; ReadHistoryDays ignores values that are not positive.
    TOpenKey(ProgramKey).Set(historyDaysValue, days);
}
