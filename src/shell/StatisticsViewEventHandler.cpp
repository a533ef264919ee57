/*
 * Gives the handler held by TForwardedInstance for this type.
 */
#include "shell/StatisticsViewEventHandler.h"

#include "shell/ForwardedInstance.h"

TStatisticsViewEventHandler& StatisticsViewEventHandler() {
    return TForwardedInstance<TStatisticsViewEventHandler>::Get();
}
