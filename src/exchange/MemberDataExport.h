#pragma once

#include "model/Contact.h"
#include "model/HistoryEntry.h"
#include "model/PictureInformation.h"
#include "model/PlayerInfo.h"
#include "model/TeamInfo.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TDataStore;

// Everything stored about one member, for the member to read: the record, contacts,
// pictures (their names and descriptions, not the images), teams and the history of the
// record; as an HTML page for people and a JSON file for programs.
class TMemberDataExport {
public:
    // Reads it all from the store.
    TMemberDataExport(TDataStore& store, int playerId);

    QByteArray Html() const;
    QByteArray Json() const;
    // Writes "<base>.html" and "<base>.json", each whole or not at all; gives their names.
    // A chosen name that ends in .html or .json stands for its base.
    QStringList Write(const QString& chosenName) const;
    static QString BaseName(const QString& chosenName);

private:
    // The record's values by name, in the order shown.
    QList<QPair<QString, QString>> RecordFields() const;

    TPlayerInfo m_player;
    TContactList m_contacts;
    TPictureList m_pictures;
    TTeamList m_teams;
    THistoryList m_history;
    QString m_exportedAt;
};
