#pragma once

#include "shell/Context.h"

// The context made of the process-wide objects (Glo(), the global dispatchers and
// dialogs), for the call sites not yet handed a context of their own. Needs a data store
// set in Glo().
TContext GlobalContext();
