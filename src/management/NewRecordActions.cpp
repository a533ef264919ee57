#include "management/NewRecordActions.h"

#include <QAction>
#include <QVariant>

namespace {

const char* const ReadyProperty = "palvaneDialogReady";
const char* const WantedProperty = "palvaneWanted";
const char* const AppliedProperty = "palvaneApplied";

void Apply(QAction* action) {
    const bool enabled =
        action->property(ReadyProperty).toBool() && action->property(WantedProperty).toBool();
    action->setProperty(AppliedProperty, enabled);
    action->setEnabled(enabled);
}

} // namespace

namespace NewRecordActions {

void SetWanted(QAction* action, bool wanted) {
    if (!action)
        return;
    if (!action->property(ReadyProperty).isValid()) {
        // The state before the first call is the one the dialog hooks gave it; a later
        // change of the enabled state made elsewhere is a dialog hooked in or taken away.
        action->setProperty(ReadyProperty, action->isEnabled());
        action->setProperty(AppliedProperty, action->isEnabled());
        QObject::connect(action, &QAction::changed, action, [action] {
            if (action->isEnabled() == action->property(AppliedProperty).toBool())
                return;
            action->setProperty(ReadyProperty, action->isEnabled());
            Apply(action);
        });
    }
    action->setProperty(WantedProperty, wanted);
    Apply(action);
}

} // namespace NewRecordActions
