#pragma once

#include "app/MainEventHandler.h"
#include "app/StatisticsViewEventHandler.h"
#include "support/GuiFixture.h"

#include <QDate>

// GUI tests of the Statistics view with players born on given days.
class StatisticsTest : public GuiTest {
protected:
    // A player of a team of its own; y, m, d are stored as given, valid or not.
    int AddBorn(const QString& first, const QString& last, int y, int m, int d) {
        if (m_team == 0)
            m_team = AddTeam("Seniors", "A");
        TPlayerInfo player;
        player.name_first = first;
        player.name_last = last;
        player.age_year = y;
        player.age_month = m;
        player.age_day = d;
        player.default_teamid = m_team;
        player.timecreated = QDateTime::currentDateTime().addSecs(++m_created);
        return m_store.AddPlayer(player);
    }

    int m_team = 0;
};
