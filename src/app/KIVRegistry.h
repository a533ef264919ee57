#pragma once

#include <QString>

// The per-user settings store: a JSON file (TPaths::ConfigFile()) that maps key paths
// ("\Software\Velmark\Palvane\Paths") to objects of named values. Integers are JSON
// numbers, texts are JSON strings, booleans are the integers 1 and 0.
// The file is read once and kept in memory (read again only when it changes on disk or
// the environment names another file); an operation that changes something writes the
// whole file through a temporary file, so a crash or a full disk never leaves half a
// file. A read creates a missing key. A missing file counts as empty. A file that cannot
// be parsed is moved aside as "registry.json.bad-<date>" and the store starts empty; a
// file that cannot be read is never rewritten. Both leave a pending notice for the user.
// No operation ever fails the caller: a write that fails leaves the file and the
// settings as they were.
class TKIVRegistry {
public:
    // Drops the copy held in memory; the next operation reads the file again.
    static void Reload();

    static const QString ProgramKey;    // \Software\Velmark\Palvane
    static const QString PathsKey;      // \Software\Velmark\Palvane\Paths
    static const QString ManagementKey; // \Software\Velmark\Palvane\Views\Management
    static const QString ReportsKey;    // \Software\Velmark\Palvane\Views\Reports
    static const QString StatisticsKey; // \Software\Velmark\Palvane\Views\Statistics

    static constexpr int DefaultQuickFilterField = 11;

    void WriteBoolValue(const QString& key, const QString& name, bool value) const;
    // True only when the stored value is the integer 1; the default when it is absent.
    bool ReadBoolValue(const QString& key, const QString& name, bool defaultValue) const;

    // Texts; ReadText gives the default when the value is absent or not a text.
    void WriteText(const QString& key, const QString& name, const QString& value) const;
    QString ReadText(const QString& key, const QString& name,
                     const QString& defaultValue = QString()) const;

    // With useProgramFolder set, TPaths::DataRoot() is written and text is ignored.
    void WriteRoot(const QString& text, bool useProgramFolder) const;
    QString ReadRoot() const;
    void WriteActiveDatabase(const QString& path) const;
    QString ReadActiveDatabase() const;

    void SetShortcutVisible(bool value) const;
    bool GetShortcutVisible() const;
    void SetFolderVisible(bool value) const;
    bool GetFolderVisible() const;
    void SetQuickFilterVisible(bool value) const;
    bool GetQuickFilterVisible() const;
    // A view's "information visible" setting under its key (ManagementKey ...); shown
    // when absent.
    void SetInformationVisible(const QString& viewKey, bool value) const;
    bool GetInformationVisible(const QString& viewKey) const;
    // The three views' settings by name.
    void SetInformationVisible(bool value) const;
    bool GetInformationVisible() const;
    void SetReportsInformationVisible(bool value) const;
    bool GetReportsInformationVisible() const;
    void SetStatisticsInformationVisible(bool value) const;
    bool GetStatisticsInformationVisible() const;

    // A negative field is stored as 11.
    void SetQuickFilterField(int field) const;
    // 11 when absent; a value that is not an integer is first rewritten as 11.
    int GetQuickFilterField() const;

    // Base addresses of the maker's web site and template server (HTTPS defaults).
    QString ReadWebSiteAddress() const;
    void WriteWebSiteAddress(const QString& address) const;
    QString ReadTemplateServerAddress() const;
    void WriteTemplateServerAddress(const QString& address) const;

    // The days the change history is kept; the default when absent, not an integer or
    // not positive (a zero would empty the history at the next start).
    int ReadHistoryDays(int defaultDays) const;
    void WriteHistoryDays(int days) const;
};
