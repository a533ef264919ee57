#pragma once

#include "app/Glo.h"
#include "model/StringList.h"
#include "shell/Listener.h"
#include "shell/MainEventHandler.h"
#include "shell/ManagmentViewEventHandler.h"
#include "shell/MessageDialogs.h"
#include "shell/StatisticsViewEventHandler.h"
#include "store/DataBaseDataModule.h"
#include "support/ScopedVariable.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <vector>

// Remembers every event a dispatcher delivered, with what its object was.
class TRecordingListener : public IListener {
public:
    struct TEvent {
        TEventCode code;
        TObject* object;
        QString text;
        int id = -1;         // the player's, team's or club's id
        QStringList strings; // a string list's texts
    };

    explicit TRecordingListener(QString name) : m_name(std::move(name)) {}
    QString GetName() const override { return m_name; }
    void Notify(TEventCode code, TObject* object, const QString& text) override {
        TEvent event{code, object, text, -1, {}};
        if (auto* player = dynamic_cast<TPlayerInfo*>(object))
            event.id = player->playerid;
        else if (auto* team = dynamic_cast<TTeamInfo*>(object))
            event.id = team->teamid;
        else if (auto* club = dynamic_cast<TClubInfo*>(object))
            event.id = club->clubid;
        else if (auto* list = dynamic_cast<TStringList*>(object))
            event.strings = list->Strings;
        events.push_back(event);
    }
    std::vector<TEvent> Of(TEventCode code) const {
        std::vector<TEvent> found;
        for (const TEvent& event : events)
            if (event.code == code)
                found.push_back(event);
        return found;
    }
    std::vector<TEventCode> Codes() const {
        std::vector<TEventCode> codes;
        for (const TEvent& event : events)
            codes.push_back(event.code);
        return codes;
    }

    std::vector<TEvent> events;

private:
    QString m_name;
};

// A database of its own made from the empty template, settings and data root of its own
// (so tests also run one after another in one process), and recorders on the main and
// Management view dispatchers.
class ManagementTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString copy;
        ASSERT_NO_FATAL_FAILURE(copy = TestFiles::CopyOfShipped("KIVDB.dat"));
        m_store.OpenDatabaseFile(copy);
        Glo().SetDataStore(&m_store);
    }
    void TearDown() override {
        ManagmentViewEventHandler().Clear();
        MainEventHandler().Clear();
        StatisticsViewEventHandler().Clear();
        TMessageDialogs::SetHook({});
        Glo().SetDataStore(nullptr);
    }
    // Recorders are added after the forms under test, so they see what those sent.
    void Record() {
        ManagmentViewEventHandler().AddListener(&m_mv);
        MainEventHandler().AddListener(&m_main);
    }

    int AddClub(const QString& name) {
        TClubInfo club;
        club.name_official = name;
        return m_store.AddClub(club);
    }
    int AddTeam(const QString& name, const QString& subName, bool active = true) {
        TTeamInfo team;
        team.teamname = name;
        team.teamsubname = subName;
        team.currentlyactive = active ? 1 : 0;
        return m_store.AddTeam(team);
    }
    int AddPlayer(const QString& first, const QString& last, int teamId, bool active = true) {
        TPlayerInfo player;
        player.name_first = first;
        player.name_last = last;
        player.default_teamid = teamId;
        player.currentlyactive = active ? 1 : 0;
        player.timecreated = QDateTime::currentDateTime().addSecs(++m_created);
        return m_store.AddPlayer(player);
    }

    ScopedVariable m_root{"PALVANE_ROOT", TestEnvironment::NewFolder("root") + "/"};
    ScopedVariable m_config{"XDG_CONFIG_HOME", TestEnvironment::NewFolder("config")};
    TDataBaseDataModule m_store;
    TRecordingListener m_mv{"recorder MV"};
    TRecordingListener m_main{"recorder M"};
    int m_created = 0;
};

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
