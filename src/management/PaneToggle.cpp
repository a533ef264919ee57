#include "management/PaneToggle.h"

#include "app/EventHandler.h"

#include <QAction>

namespace PaneToggle {

void Connect(QAction* item, TEventHandler& dispatcher, TEventCode show, TEventCode hide) {
    item->setCheckable(true);
    QObject::connect(item, &QAction::triggered, item,
                     [item, &dispatcher, show, hide](bool checked) {
                         // The click has flipped the mark already; put it back until the event
                         // decides.
                         item->setChecked(!checked);
                         dispatcher.Broadcast(checked ? show : hide);
                     });
}

} // namespace PaneToggle
