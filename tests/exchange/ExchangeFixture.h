#pragma once

#include "app/Glo.h"
#include "app/PalvaneError.h"
#include "store/DataBaseDataModule.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace ExchangeTest {

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A player as the data store hands it out: city and country hold names.
inline TPlayerInfo Player(int id, const QString& first, const QString& last) {
    TPlayerInfo player;
    player.playerid = id;
    player.name_first = first;
    player.name_last = last;
    player.address_city = "Gothenburg";
    player.address_country = "Sverige";
    player.currentlyactive = 1;
    return player;
}

inline TPlayerList List(std::initializer_list<TPlayerInfo> players) {
    TPlayerList list;
    for (const TPlayerInfo& player : players)
        list.push_back(std::make_unique<TPlayerInfo>(player));
    return list;
}

// Points the data root at a fresh folder for one test and puts the old one back after.
class TScopedRoot {
public:
    TScopedRoot() : m_old(qgetenv("PALVANE_ROOT")) {
        m_root = TestEnvironment::NewFolder("root") + "/";
        qputenv("PALVANE_ROOT", m_root.toUtf8());
    }
    ~TScopedRoot() { qputenv("PALVANE_ROOT", m_old); }
    const QString& Path() const { return m_root; }

private:
    QByteArray m_old;
    QString m_root;
};

// A data store on a fresh copy of the empty shipped database, handed to the global context.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = TestEnvironment::NewFolder("db") + "/Test.kiv";
        ASSERT_TRUE(QFile::copy(TestEnvironment::ShareDir() + "Data/KIVDB.dat", m_path));
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        m_store.OpenDatabaseFile(m_path);
        Glo().SetDataStore(&m_store);
    }
    void TearDown() override { Glo().SetDataStore(nullptr); }

    // Adds a player; city and country are ids, 0 the reserved ones.
    int AddPlayer(const QString& first, const QString& last, int city = 1, int country = 1) {
        TPlayerInfo player;
        player.name_first = first;
        player.name_last = last;
        player.address_city = QString::number(city);
        player.address_country = QString::number(country);
        player.currentlyactive = 1;
        player.timecreated = QDateTime::currentDateTime().addSecs(++m_added);
        return m_store.AddPlayer(player);
    }

    TScopedRoot m_root;
    QString m_path;
    TDataBaseDataModule m_store;
    int m_added = 0;
};

} // namespace ExchangeTest
