/*
 * Reads one player afresh and tells the Management view either that he changed, passing the record
 * read, or that he is gone, so that the panes read again.
 */
#include "management/PlayerChange.h"

#include "model/PlayerInfo.h"
#include "shell/Context.h"
#include "app/MainEventHandler.h"
#include "app/ManagmentViewEventHandler.h"
#include "store/DataStore.h"

void TPlayerChange::Announce(const TContext& context, int playerId) {
    TPlayerInfo fresh;
    if (context.store.IsOpen())
        context.store.GetPlayer(playerId, fresh);
    // A record that did not come back with the asked id, as when no database is open, counts as a
    // deletion, and so does id 0.
    if (fresh.playerid != playerId || playerId == 0) {
        context.managementEvents.Broadcast(evPlayerDeleted);
        return;
    }
    context.mainEvents.Broadcast(evPlayerSelected, nullptr, fresh.FullName());
    context.managementEvents.Broadcast(evPlayerModified, &fresh);
}
