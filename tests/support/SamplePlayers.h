#pragma once

#include "model/PlayerInfo.h"

#include <QDateTime>
#include <QString>

// A player record ready to add to the data store: city and country are ids as texts, as the
// forms hand them over. Only for test folders that link the model.
inline TPlayerInfo NewPlayer(const QString& first, const QString& last, int city = 1,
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
