#include "app/KIVRegistry.h"

#include "app/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>

#include <cmath>
#include <limits>
#include <optional>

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

// One open key: reads the whole store, creates the key when it is missing and writes the
// store back on close when anything changed. A store that cannot be read or parsed counts
// as empty; one that cannot be written leaves the file as it was.
class TOpenKey {
public:
    explicit TOpenKey(const QString& key) : m_key(key) {
        QFile file(TPaths::ConfigFile());
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
            if (document.isObject())
                m_store = document.object();
        }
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
        const QString fileName = TPaths::ConfigFile();
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        QSaveFile file(fileName);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QJsonDocument(m_store).toJson());
            file.commit();
        }
    }

    TOpenKey(const TOpenKey&) = delete;
    TOpenKey& operator=(const TOpenKey&) = delete;

    QJsonValue Value(const QString& name) const { return m_values.value(name); }

    // A 32-bit integer, or nothing when the value is absent or of another kind.
    std::optional<int> Integer(const QString& name) const {
        const QJsonValue value = Value(name);
        if (!value.isDouble())
            return std::nullopt;
        const double number = value.toDouble();
        if (number != std::floor(number) || number < std::numeric_limits<qint32>::min() ||
            number > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return int(number);
    }

    void Set(const QString& name, const QJsonValue& value) {
        if (m_values.value(name) == value && m_values.contains(name))
            return;
        m_values.insert(name, value);
        m_changed = true;
    }

private:
    QString m_key;
    QJsonObject m_store;
    QJsonObject m_values;
    bool m_changed = false;
};

} // namespace

void TKIVRegistry::WriteBoolValue(const QString& key, const QString& name, bool value) const {
    TOpenKey(key).Set(name, value ? 1 : 0);
}

bool TKIVRegistry::ReadBoolValue(const QString& key, const QString& name, bool defaultValue) const {
    TOpenKey open(key);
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

void TKIVRegistry::SetInformationVisible(bool value) const {
    WriteBoolValue(ManagementKey, informationVisibleValue, value);
}

bool TKIVRegistry::GetInformationVisible() const {
    return ReadBoolValue(ManagementKey, informationVisibleValue, true);
}

void TKIVRegistry::SetReportsInformationVisible(bool value) const {
    WriteBoolValue(ReportsKey, informationVisibleValue, value);
}

bool TKIVRegistry::GetReportsInformationVisible() const {
    return ReadBoolValue(ReportsKey, informationVisibleValue, true);
}

void TKIVRegistry::SetStatisticsInformationVisible(bool value) const {
    WriteBoolValue(StatisticsKey, informationVisibleValue, value);
}

bool TKIVRegistry::GetStatisticsInformationVisible() const {
    return ReadBoolValue(StatisticsKey, informationVisibleValue, true);
}

void TKIVRegistry::SetQuickFilterField(int field) const {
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
