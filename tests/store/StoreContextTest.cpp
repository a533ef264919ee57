#include "StoreFixture.h"

#include "store/FileCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using StoreContextTest = StoreTest;

TEST_F(StoreContextTest, StoreWithItsOwnSettingsStoreLeavesTheGlobalContextAlone) {
    const TKIVRegistry registry;
    TGlo::Free();
    {
        TDataBaseDataModule store(registry);
        store.DataModuleCreate();
        const QString kiv = Root() + "Data/KIVDB.kiv";
        EXPECT_EQ(store.DatabaseFile(), kiv);
        EXPECT_TRUE(store.IsActiveDatabase(kiv));
        EXPECT_EQ(registry.ReadActiveDatabase(), kiv);
        EXPECT_EQ(registry.ReadRoot(), Root());
        const QString demo = Root() + "Data/Demo DB.kiv";
        store.OpenDatabaseFile(demo);
        EXPECT_TRUE(store.IsActiveDatabase(demo));
    }
    EXPECT_FALSE(TGlo::Exists());
}

// Switching files (Database Operations, Restore) records the active database in the
// store's own settings store, and never brings a freed global context back.
TEST_F(StoreContextTest, SwitchingFilesUsesTheStoresOwnSettingsStore) {
    const TKIVRegistry registry;
    const QString first = CopyOfShipped("KIVDB.dat", "First.kiv");
    const QString second = CopyOfShipped("KIVDB.dat", "Second.kiv");
    const QString broken = WriteFile(Root() + "Broken.kiv", "not a database at all, just text");
    TGlo::Free();
    {
        TDataBaseDataModule store(registry);
        store.OpenDatabaseFile(first);
        store.SwitchDatabaseFile(second);
        EXPECT_EQ(store.DatabaseFile(), second);
        EXPECT_EQ(registry.ReadActiveDatabase(), second);
        ExpectError([&] { store.SwitchDatabaseFile(broken); }, "EDatabaseError");
        EXPECT_EQ(store.DatabaseFile(), second);
        EXPECT_EQ(registry.ReadActiveDatabase(), second);
        EXPECT_FALSE(TGlo::Exists());
    }
    EXPECT_FALSE(TGlo::Exists());
}

// The catalogue of such a store lists, creates, renames, deletes and restores in the data
// root its settings store names, and records the active database there; it never brings
// a freed global context back.
TEST_F(StoreContextTest, CatalogueUsesTheStoresOwnSettingsStore) {
    const TKIVRegistry registry;
    const QString other = TestEnvironment::NewFolder("other root") + "/";
    QDir().mkpath(other + "Data");
    const QString club = CopyOfShipped("KIVDB.dat", "Club.kiv");
    QFile::copy(club, other + "Data/Club.kiv");
    QFile::copy(club, other + "Data/KIVDB.dat");
    const QString backup = CopyOfShipped("KIVDB.dat", "Backup.kiv");
    registry.WriteRoot(other, false);
    TGlo::Free();
    {
        TDataBaseDataModule store(registry);
        TFileCatalogue catalogue(store);
        EXPECT_EQ(catalogue.Folder(), other);
        catalogue.Open(other + "Data/Club.kiv");
        EXPECT_TRUE(catalogue.IsActive(other + "Data/Club.kiv"));

        const QString created = catalogue.Create("Season");
        EXPECT_EQ(created, other + "Data/Season.kiv");
        const QString restored = catalogue.Restore(backup);
        EXPECT_EQ(restored, other + "Data/Backup.kiv");
        QStringList names;
        for (const auto& entry : catalogue.List())
            names << entry->Name() + (entry->Active() ? "*" : "");
        EXPECT_EQ(names, QStringList({"Backup.kiv", "Club.kiv*", "Season.kiv"}));

        // Renaming the open database opens it again under its new name, recorded as
        // active in this store's settings store.
        TKIVDatabaseList list = catalogue.List();
        const QString renamed = catalogue.Rename(*list[1], "Spring");
        EXPECT_EQ(renamed, other + "Data/Spring.kiv");
        EXPECT_EQ(store.DatabaseFile(), renamed);
        EXPECT_EQ(registry.ReadActiveDatabase(), renamed);
        list = catalogue.List();
        EXPECT_TRUE(catalogue.IsInUse(*list[2]));
        catalogue.Delete(*list[1]);
        EXPECT_FALSE(QFileInfo::exists(other + "Data/Season.kiv"));
        EXPECT_FALSE(TGlo::Exists());
    }
    EXPECT_FALSE(TGlo::Exists());
}

// The store made without one uses the global context's at each use, so it outlives a
// context that is freed and created again.
TEST_F(StoreContextTest, DefaultStoreFollowsAReplacedGlobalContext) {
    TDataBaseDataModule store;
    TGlo::Free();
    TGlo::Create();
    const QString path = CopyOfShipped("KIVDB.dat");
    store.OpenDatabaseFile(path);
    EXPECT_EQ(Glo().Registry().ReadActiveDatabase(), path);
    EXPECT_TRUE(store.IsActiveDatabase(path));
}

TEST_F(StoreContextTest, OpenStoreGivesTheStoreOnlyWhileADatabaseIsOpen) {
    TDataBaseDataModule store;
    const QString path = CopyOfShipped("KIVDB.dat");
    const QString missing = Root() + "Data/missing.kiv";
    TGlo& glo = Glo();
    EXPECT_EQ(glo.OpenStore(), nullptr); // no store handed over

    glo.SetDataStore(&store);
    EXPECT_EQ(glo.DataStore(), &store);
    EXPECT_EQ(glo.OpenStore(), nullptr); // handed over, nothing open yet

    store.OpenDatabaseFile(path);
    EXPECT_EQ(glo.OpenStore(), &store);

    store.CloseDatabase();
    EXPECT_EQ(glo.OpenStore(), nullptr);

    store.OpenDatabaseFile(path);
    ExpectError([&] { store.OpenDatabaseFile(missing); }, "EDatabaseError");
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(glo.OpenStore(), nullptr); // the failed open closed the previous file

    // Another store opening says nothing about the one handed over.
    TDataBaseDataModule other;
    other.OpenDatabaseFile(path);
    EXPECT_EQ(glo.OpenStore(), nullptr);

    store.OpenDatabaseFile(path);
    glo.SetDataStore(nullptr);
    EXPECT_EQ(glo.OpenStore(), nullptr);
}

} // namespace
