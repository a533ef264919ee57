/*
 * Gives the main dispatcher as the instance TForwardedInstance currently holds.
 */
#include "app/MainEventHandler.h"

#include "app/ForwardedInstance.h"

TMainEventHandler& MainEventHandler() {
    return TForwardedInstance<TMainEventHandler>::Get();
}
