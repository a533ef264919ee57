#pragma once

#include "refdata/ReferenceEntryForm.h"

struct TContext;

// "New contacttype" / "Modify contacttype": the type's text and visible flag. Types made
// here have no internal key and can be removed; a changed type keeps its removable flag.
class TContactTypeNewModifyForm : public TReferenceEntryForm {
    Q_OBJECT
public:
    // typeId -1 makes a new type.
    TContactTypeNewModifyForm(TReferenceStore& store, int typeId, QWidget* parent = nullptr);

    static int Execute(TReferenceStore& store, int typeId, QWidget* parent);

    QLineEdit* ContactTypeEdit;

protected:
    bool Save() override;
    void LoadStored() override;

private:
    int m_typeId;
    bool m_removable = true;
};

// The contact type entry dialog on the context's database (-1 for a new type); Rejected
// without one.
int ShowContactTypeEditor(const TContext& context, int typeId, QWidget* parent = nullptr);
// The same on the global context, for callers not handed one.
int ShowContactTypeEditor(int typeId, QWidget* parent = nullptr);
