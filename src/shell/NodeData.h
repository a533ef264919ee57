#pragma once

#include <QString>
#include <QtGlobal>

// Kinds of node in the club tree; the node's level follows its kind.
enum TNodeKind : quint8 { nkClub = 0, nkTeamGroup = 1, nkTeam = 2, nkPlayer = 3 };

// What every club tree node carries. The index points into the team list (group and
// team nodes) or the player list (player nodes) the tree was built from; -1 for the club.
struct TNodeData {
    QString key;
    qint32 index = -1;
    quint8 kind = nkClub;
};
