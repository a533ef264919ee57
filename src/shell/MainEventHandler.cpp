/*
 * Hands out the main dispatcher through the shared forwarded-instance accessor.
 */
#include "shell/MainEventHandler.h"

#include "shell/ForwardedInstance.h"

TMainEventHandler& MainEventHandler() {
    return TForwardedInstance<TMainEventHandler>::Get();
}
