#pragma once

#include <functional>

class QWidget;

namespace GuiTestHelpers {

// Runs action once the next modal dialog is up (checked every few milliseconds), so a test
// can answer a dialog that blocks in exec().
void WhenModal(std::function<void(QWidget*)> action);

} // namespace GuiTestHelpers
