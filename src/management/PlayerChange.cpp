#include "management/PlayerChange.h"

#include "app/Glo.h"
#include "model/PlayerInfo.h"
#include "shell/MainEventHandler.h"
#include "shell/ManagmentViewEventHandler.h"
#include "store/DataBaseDataModule.h"

void TPlayerChange::Announce(int playerId) {
    TPlayerInfo fresh;
    if (TDataBaseDataModule* store = Glo().OpenStore())
        store->GetPlayer(playerId, fresh);
    if (fresh.playerid != playerId || playerId == 0) {
        ManagmentViewEventHandler().Broadcast(evPlayerDeleted);
        return;
    }
    MainEventHandler().Broadcast(evPlayerSelected, nullptr, fresh.FullName());
    ManagmentViewEventHandler().Broadcast(evPlayerModified, &fresh);
}
