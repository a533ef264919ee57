/*
 * Records each notification a dispatcher delivers through IListener, so tests can check which
 * events came, in what order and about what. Notify turns each call into a TEvent, reading the id
 * of a player, team or club, or the texts of a string list, at the moment of delivery. Of and
 * Codes then read the events vector, which tests may also inspect directly.
 */
#pragma once

#include "model/ClubInfo.h"
#include "model/PlayerInfo.h"
#include "model/StringList.h"
#include "model/TeamInfo.h"
#include "app/Listener.h"

#include <QStringList>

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
        // The casts are tried in this order and the first match wins; a null object or one of
        // another type keeps id -1 and no strings.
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
    // Keeps delivery order, so found[0] is the first event with that code.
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
