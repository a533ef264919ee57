#pragma once

#include <functional>

class QWidget;
class TEditsPanel;

// A form's save or delete when the record may have been changed by someone else since the
// form read it: the store then writes nothing and throws an EConflictError, and the user
// chooses (TConflictDialog). Reload their version: reload() shows the stored record and
// the panel, when given, lists the user's edits the reload replaced. Keep mine:
// write(true) writes without the version check. Cancel: back to the form as it was.
class TConflictResolver {
public:
    // Calls write(false); gives true when the record was written (at once or kept).
    static bool Write(QWidget& form, const std::function<void(bool overwrite)>& write,
                      const std::function<void()>& reload, TEditsPanel* panel = nullptr);
};
