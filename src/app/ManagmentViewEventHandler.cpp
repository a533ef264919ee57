/*
 * Gives the TManagmentViewEventHandler instance that TForwardedInstance currently holds.
 */
#include "app/ManagmentViewEventHandler.h"

#include "app/ForwardedInstance.h"

TManagmentViewEventHandler& ManagmentViewEventHandler() {
    return TForwardedInstance<TManagmentViewEventHandler>::Get();
}
