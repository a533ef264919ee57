/*
 * Returns the statistics view dispatcher that TForwardedInstance holds for this type.
 */
#include "app/StatisticsViewEventHandler.h"

#include "app/ForwardedInstance.h"

TStatisticsViewEventHandler& StatisticsViewEventHandler() {
    return TForwardedInstance<TStatisticsViewEventHandler>::Get();
}
