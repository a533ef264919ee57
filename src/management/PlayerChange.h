#pragma once

struct TContext;

// What follows a player's change in the person input form: the Management view's panes
// take the changed record from one broadcast instead of reading the club again.
class TPlayerChange {
public:
    // Reads the player once and broadcasts evPlayerModified with the record on the
    // Management view dispatcher (his name goes to the main one for the header). A
    // player who is gone meanwhile is announced as deleted, so the panes read again.
    static void Announce(const TContext& context, int playerId);
};
