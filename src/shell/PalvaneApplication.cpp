/*
 * Routes every event delivery through Guarded. ShowCurrentException rethrows the caught exception
 * to show it, wrapping any non-standard one in an EPalvaneError with a fixed text.
 */
#include "shell/PalvaneApplication.h"

#include "platform/PalvaneError.h"
#include "shell/MessageDialogs.h"

TPalvaneApplication::TPalvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TPalvaneApplication::notify(QObject* receiver, QEvent* event) {
    return Guarded([&] { return QApplication::notify(receiver, event); });
}

void TPalvaneApplication::ShowCurrentException() {
    try {
        throw;
    } catch (const std::exception& error) {
        TMessageDialogs::ShowException(error);
    } catch (...) {
        TMessageDialogs::ShowException(EPalvaneError("An unknown error occurred."));
    }
}
