/*
 * Showing marks the window visible and counts each call.
 */
#include "app/HeadlessProgressWindow.h"

void THeadlessProgressWindow::ShowWindow() {
    shown = true;
    ++showCount;
}
