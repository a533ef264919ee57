/*
 * Runs a form's write once with the version check. Only an EConflictError leads to the dialog; any
 * other exception, and any exception from write(true) or reload(), passes to the caller.
 */
#include "shell/ConflictResolver.h"

#include "shell/ConflictDialog.h"
#include "shell/EditsPanel.h"
#include "shell/FormSnapshot.h"
#include "store/ConflictError.h"

bool TConflictResolver::Write(QWidget& form, const std::function<void(bool overwrite)>& write,
                              const std::function<void()>& reload, TEditsPanel* panel) {
    try {
        write(false);
        return true;
    } catch (const EConflictError& conflict) {
        switch (TConflictDialog::Ask(conflict.Message(), conflict.IsDeleted(), &form)) {
        case TConflictDialog::KeepMine:
            write(true);
            return true;
        case TConflictDialog::ReloadTheirs: {
            // The snapshot must be taken before reload() overwrites the fields; comparing it with
            // one taken afterwards yields exactly the edits the reload replaced.
            const TFormSnapshot mine(form);
            reload();
            if (panel)
                panel->ShowEdits(mine.EditsAgainst(TFormSnapshot(form)));
            return false;
        }
        case TConflictDialog::Cancel:
            break;
        }
    }
    return false;
}
