#pragma once

#include "app/EventHandler.h"

// The main dispatcher: program-wide events; the views and the main window listen.
class TMainEventHandler : public TEventHandler {};

// The process-wide instance, or the one the running program (or test) points it at.
TMainEventHandler& MainEventHandler();
