#pragma once

#include "app/Glo.h"
#include "platform/PalvaneError.h"
#include "store/DataBaseDataModule.h"
#include "support/SamplePlayers.h"
#include "support/ScopedVariable.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace ExchangeTest {

using TestFiles::ReadFile;
using TestFiles::WriteFile;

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
    const QString& Path() const { return m_path; }

private:
    QString m_path = TestEnvironment::NewFolder("root") + "/";
    ScopedVariable m_variable{"PALVANE_ROOT", m_path};
};

// A data store on a fresh copy of the empty shipped database, handed to the global context.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(m_path = TestFiles::CopyOfShipped("KIVDB.dat"));
        m_store.OpenDatabaseFile(m_path);
        Glo().SetDataStore(&m_store);
    }
    void TearDown() override { Glo().SetDataStore(nullptr); }

    // Adds a player; city and country are ids, 0 the reserved ones.
    int AddPlayer(const QString& first, const QString& last, int city = 1, int country = 1) {
        TPlayerInfo player = NewPlayer(first, last, city, country);
        player.timecreated = player.timecreated.addSecs(++m_added);
        return m_store.AddPlayer(player);
    }

    TScopedRoot m_root;
    QString m_path;
    TDataBaseDataModule m_store;
    int m_added = 0;
};

} // namespace ExchangeTest
