/*
 * Builds TPlayerInfo values for tests. The constructor fills the record with non-trivial values,
 * and each chained setter overwrites a few fields before Build hands out a copy. Build leaves the
 * builder unchanged, so one builder can yield several variants in turn.
 */
#pragma once

#include "model/PlayerInfo.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// A player with every field filled, for tests that check that a form or a file keeps
// them all; each setter changes one thing.
class TSamplePlayerBuilder {
public:
    // The values test edge cases of storing and showing a player: letters outside ASCII, a hyphen
    // and an apostrophe in the last name, and 29 February 2000, a real leap day.
    TSamplePlayerBuilder() {
        m_player.nametitle = QStringLiteral("Dr");
        m_player.name_first = QStringLiteral("Åsa");
        m_player.name_middle = QStringLiteral("Maria");
        m_player.name_last = QStringLiteral("Öberg-O'Neill");
        m_player.name_nick = QStringLiteral("Åsi");
        m_player.nameextra = QStringLiteral("jr");
        m_player.age_year = 2000;
        m_player.age_month = 2;
        m_player.age_day = 29;
        m_player.gender = 1;
        m_player.address_street = QStringLiteral("Storgatan 12");
        m_player.address_zipcode = QStringLiteral("41105");
        m_player.address_state = QStringLiteral("VG");
        // City and country are ids held as texts, as LivingIn writes them.
        m_player.address_city = QStringLiteral("1");
        m_player.address_country = QStringLiteral("1");
        m_player.player_position = 3;
        m_player.player_number = 17;
        m_player.currentlyactive = 1;
        m_player.default_emailaddress = QStringLiteral("asa@example.org");
        m_player.default_cellularphone = QStringLiteral("+46 70 123 45 67");
        m_player.default_phonenumber = QStringLiteral("031-12 34 56");
        m_player.timecreated = QDateTime(QDate(2024, 5, 1), QTime(10, 30, 0));
    }

    TSamplePlayerBuilder& Named(const QString& first, const QString& last) {
        m_player.name_first = first;
        m_player.name_last = last;
        return *this;
    }
    // No check is made, so an impossible date can be set on purpose.
    TSamplePlayerBuilder& Born(int year, int month, int day) {
        m_player.age_year = year;
        m_player.age_month = month;
        m_player.age_day = day;
        return *this;
    }
    // The only setter of default_teamid; the constructor leaves it at its default.
    TSamplePlayerBuilder& InTeam(int teamId) {
        m_player.default_teamid = teamId;
        return *this;
    }
    TSamplePlayerBuilder& LivingIn(int city, int country) {
        m_player.address_city = QString::number(city);
        m_player.address_country = QString::number(country);
        return *this;
    }
    TSamplePlayerBuilder& Active(bool active) {
        m_player.currentlyactive = active ? 1 : 0;
        return *this;
    }
    TSamplePlayerBuilder& CreatedAt(const QDateTime& moment) {
        m_player.timecreated = moment;
        return *this;
    }

    TPlayerInfo Build() const { return m_player; }

private:
    TPlayerInfo m_player;
};
