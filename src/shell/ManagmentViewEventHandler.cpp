#include "shell/ManagmentViewEventHandler.h"

TManagmentViewEventHandler& ManagmentViewEventHandler() {
    static TManagmentViewEventHandler instance;
    return instance;
}
