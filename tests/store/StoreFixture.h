#pragma once

#include "app/Glo.h"
#include "app/KIVRegistry.h"
#include "app/PalvaneError.h"
#include "store/DataBaseDataModule.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QString& value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value.toUtf8());
    }
    ~ScopedEnvironment() {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};

// Every test gets its own data root and settings file, so tests run in one process too.
class StoreTest : public ::testing::Test {
protected:
    StoreTest()
        : m_root("PALVANE_ROOT", TestEnvironment::NewFolder("root") + "/"),
          m_config("XDG_CONFIG_HOME", TestEnvironment::NewFolder("config")) {}

    static QString Root() { return qEnvironmentVariable("PALVANE_ROOT"); }
    static TKIVRegistry& Registry() { return Glo().Registry(); }

    // A copy of a shipped database in a folder of its own.
    static QString CopyOfShipped(const QString& name, const QString& as = "Test.kiv") {
        const QString path = TestEnvironment::NewFolder("db") + "/" + as;
        EXPECT_TRUE(QFile::copy(TestEnvironment::ShareDir() + "Data/" + name, path))
            << (TestEnvironment::ShareDir() + "Data/" + name).toStdString();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    static void WriteFile(const QString& path, const QByteArray& contents = "x") {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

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
    ScopedEnvironment m_root;
    ScopedEnvironment m_config;
};

// A store opened on a fresh copy of the empty template (reference rows, no club).
class OpenStoreTest : public StoreTest {
protected:
    void SetUp() override {
        m_path = CopyOfShipped("KIVDB.dat");
        m_store.OpenDatabaseFile(m_path);
    }

    // Runs a statement straight on the file, past the store.
    void Raw(const QString& sql) {
        TDatabaseEngine engine;
        engine.Open(m_path);
        engine.Execute(sql);
    }

    // A player record ready to add: ids as texts, as the forms hand them over.
    static TPlayerInfo NewPlayer(const QString& first, const QString& last, int city = 1,
                                 int country = 1) {
        TPlayerInfo player;
        player.name_first = first;
        player.name_last = last;
        player.address_city = QString::number(city);
        player.address_country = QString::number(country);
        player.currentlyactive = 1;
        player.timecreated = QDateTime::currentDateTime();
        return player;
    }

    QString m_path;
    TDataBaseDataModule m_store;
};
