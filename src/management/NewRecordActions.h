#pragma once

class QAction;

// The common actions that open a dialog are enabled by the code that hooks the dialog in
// and stay disabled while there is none. The Management view narrows that down by the
// data (no club: only New Club). This keeps both: an action is enabled when its dialog is
// there and the data wants it.
namespace NewRecordActions {

void SetWanted(QAction* action, bool wanted);

} // namespace NewRecordActions
