#pragma once

#include "app/Glo.h"
#include "app/KIVRegistry.h"
#include "platform/DatabaseQuery.h"
#include "platform/PalvaneError.h"
#include "platform/SqliteEngine.h"
#include "store/DataBaseDataModule.h"
#include "support/SamplePlayers.h"
#include "support/StoreBackend.h"
#include "support/ScopedVariable.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using TestFiles::CopyOfShipped;
using TestFiles::ReadFile;
using TestFiles::WriteFile;

// Every test gets its own data root and settings file, so tests run in one process too.
class StoreTest : public ::testing::Test {
protected:
    StoreTest()
        : m_root("PALVANE_ROOT", TestEnvironment::NewFolder("root") + "/"),
          m_config("XDG_CONFIG_HOME", TestEnvironment::NewFolder("config")) {}

    static QString Root() { return qEnvironmentVariable("PALVANE_ROOT"); }
    static TKIVRegistry& Registry() { return Glo().Registry(); }

    static void ExpectError(const std::function<void()>& action, const QString& className,
                            const QString& messagePart = QString()) {
        try {
            action();
            ADD_FAILURE() << "no error";
        } catch (const EPalvaneError& error) {
            EXPECT_EQ(error.ClassName(), className) << error.Message().toStdString();
            EXPECT_TRUE(error.Message().contains(messagePart)) << error.Message().toStdString();
        }
    }

private:
    ScopedVariable m_root;
    ScopedVariable m_config;
};

// A store opened on a fresh database with the reference rows and no club: a copy of the
// empty template file, or a new database on the private server that the store sets up
// itself. Each test runs on both (TEST_P, instantiated with Backends).
class OpenStoreTest : public StoreTest, public ::testing::WithParamInterface<TBackend> {
protected:
    void SetUp() override {
        m_path = StoreBackend::NewDatabase(GetParam());
        m_store.OpenDatabaseFile(m_path);
    }

    bool OnServer() const { return GetParam() == TBackend::Postgres; }

    // Runs a statement straight on the database, past the store.
    void Raw(const QString& sql) { StoreBackend::Run(m_path, sql); }

    // The file path or the server address text.
    QString m_path;
    TDataBaseDataModule m_store;
};

#define INSTANTIATE_ON_BOTH_BACKENDS(Fixture)                                                 \
    INSTANTIATE_TEST_SUITE_P(Backends, Fixture, Backends, BackendName)
