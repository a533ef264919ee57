#pragma once

#include "shell/EventHandler.h"

// The Management view's dispatcher: the view and its sub-forms listen.
class TManagmentViewEventHandler : public TEventHandler {};

// The process-wide instance; it lives until the process ends.
TManagmentViewEventHandler& ManagmentViewEventHandler();
