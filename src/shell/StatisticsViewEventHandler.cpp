#include "shell/StatisticsViewEventHandler.h"

TStatisticsViewEventHandler& StatisticsViewEventHandler() {
    static TStatisticsViewEventHandler instance;
    return instance;
}
