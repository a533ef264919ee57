#pragma once

#include "app/EventHandler.h"

// The Management view's dispatcher: the view and its sub-forms listen.
class TManagmentViewEventHandler : public TEventHandler {};

// The process-wide instance, or the one the running program (or test) points it at.
TManagmentViewEventHandler& ManagmentViewEventHandler();
