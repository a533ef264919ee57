/*
 * Hands out the Management view's dispatcher through the forwarded-instance accessor.
 */
#include "shell/ManagmentViewEventHandler.h"

#include "shell/ForwardedInstance.h"

TManagmentViewEventHandler& ManagmentViewEventHandler() {
    return TForwardedInstance<TManagmentViewEventHandler>::Get();
}
