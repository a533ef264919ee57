#pragma once

#include "app/EventCode.h"

class QAction;
class TEventHandler;

// A checkable menu item whose mark follows the show and hide events rather than the
// click: a click asks the dispatcher for the other state and the answering event sets the
// mark, so every menu showing the same pane agrees.
namespace PaneToggle {

void Connect(QAction* item, TEventHandler& dispatcher, TEventCode show, TEventCode hide);

} // namespace PaneToggle
