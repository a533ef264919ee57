#pragma once

#include "refdata/ReferenceEntryForm.h"

struct TContext;

// "New contactlocation" / "Modify contactlocation": the location's text and visible
// flag. Locations made here can be removed; a changed one keeps its removable flag.
class TContactLocationNewModifyForm : public TReferenceEntryForm {
    Q_OBJECT
public:
    // locationId -1 makes a new location.
    TContactLocationNewModifyForm(TReferenceStore& store, int locationId,
                                  QWidget* parent = nullptr);

    static int Execute(TReferenceStore& store, int locationId, QWidget* parent);

    QLineEdit* ContactLocationEdit;

protected:
    bool Save() override;
    void LoadStored() override;

private:
    int m_locationId;
    bool m_removable = true;
};

// The contact location entry dialog on the context's database (-1 for a new location);
// Rejected without one.
int ShowContactLocationEditor(const TContext& context, int locationId, QWidget* parent = nullptr);
// The same on the global context, for callers not handed one.
int ShowContactLocationEditor(int locationId, QWidget* parent = nullptr);
