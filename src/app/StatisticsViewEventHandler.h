#pragma once

#include "app/EventHandler.h"

// The Statistics view's dispatcher: the view, its pane and the birthday overview listen.
class TStatisticsViewEventHandler : public TEventHandler {};

// The process-wide instance, or the one the running program (or test) points it at.
TStatisticsViewEventHandler& StatisticsViewEventHandler();
