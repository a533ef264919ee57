#include "shell/MainEventHandler.h"

TMainEventHandler& MainEventHandler() {
    static TMainEventHandler instance;
    return instance;
}
