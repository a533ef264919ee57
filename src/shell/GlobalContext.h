#pragma once

#include "shell/Context.h"

// For the call sites not yet handed a context of their own: the running program's (or
// test's) context; without one, the context made of the process-wide objects (Glo(), the
// global dispatchers and dialogs), which needs a data store set in Glo().
TContext GlobalContext();
