#pragma once

#include "shell/EventHandler.h"

// The main dispatcher: program-wide events; the views and the main window listen.
class TMainEventHandler : public TEventHandler {};

// The process-wide instance; it lives until the process ends.
TMainEventHandler& MainEventHandler();
