#pragma once

#include <QString>

#include <memory>

class TKIVRegistry;
class TProgress;
class TDataBaseDataModule;
class TBuildClass;
class TSettings;

// The global context of the old entry points: the settings store, the data store, the tree
// and list builder and the progress reporter. The program hands its own objects to its
// forms; while it lives, these point at them (SetRegistry, SetProgress ...). Without a
// program, the registry and progress are the context's own.
class TGlo {
public:
    // The process-wide instance: created at start-up, freed at program end.
    static void Create();
    static void Free();
    static bool Exists();

    TGlo();
    ~TGlo();
    TGlo(const TGlo&) = delete;
    TGlo& operator=(const TGlo&) = delete;

    TKIVRegistry& Registry() const { return m_registry ? *m_registry : *m_ownRegistry; }
    TProgress& Progress() const { return m_progress ? *m_progress : *m_ownProgress; }
    // Not owned: nullptr points back at the context's own.
    void SetRegistry(TKIVRegistry* registry) { m_registry = registry; }
    void SetProgress(TProgress* progress) { m_progress = progress; }
    // Not owned here: the program's set-up creates the player-grid column layout settings
    // and sets them; the exchange folder that defines them builds on this one.
    TSettings& Settings() const { return *m_settings; }
    bool HasSettings() const { return m_settings != nullptr; }
    void SetSettings(TSettings* settings) { m_settings = settings; }

    // Not owned: the program creates the data store and hands it over.
    TDataBaseDataModule* DataStore() const { return m_dataStore; }
    void SetDataStore(TDataBaseDataModule* dataStore) { m_dataStore = dataStore; }
    // The data store only while a database is open in it; else nullptr.
    TDataBaseDataModule* OpenStore() const;
    // How OpenStore asks a store whether it is open. The store folder builds on this one,
    // so a store installs the question when it is created.
    using TStoreOpenProbe = bool (*)(const TDataBaseDataModule& store);
    static void SetStoreOpenProbe(TStoreOpenProbe probe);

    // Not owned here: the GUI start-up creates the builder and sets it.
    TBuildClass* Builder() const { return m_builder; }
    void SetBuilder(TBuildClass* builder) { m_builder = builder; }

    // 1 to 12 give the month's name ("Novermber" for 11), anything else the empty text.
    static QString MonthName(int number);
    // Exact, case-sensitive inverse of MonthName; 0 for any other text.
    static int MonthNumber(const QString& name);

private:
    std::unique_ptr<TKIVRegistry> m_ownRegistry;
    TKIVRegistry* m_registry = nullptr;
    TSettings* m_settings = nullptr;
    std::unique_ptr<TProgress> m_ownProgress;
    TProgress* m_progress = nullptr;
    TDataBaseDataModule* m_dataStore = nullptr;
    TBuildClass* m_builder = nullptr;
};

// The process-wide context; created on first use when start-up has not created it yet.
TGlo& Glo();

// "1.1.1  (Build 351)": major, minor, release, two blanks, build.
QString VersionText();
