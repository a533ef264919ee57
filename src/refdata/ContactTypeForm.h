#pragma once

#include "refdata/ReferenceListForm.h"

struct TContext;

// "Contacttypes": every contact type, visible or not, sorted by its text. Types the
// program ships (removable 0) cannot be removed.
class TContactTypeForm : public TReferenceListForm {
    Q_OBJECT
public:
    explicit TContactTypeForm(TReferenceStore& store, QWidget* parent = nullptr);

protected:
    std::vector<TReferenceRow> ReadRows() override;
    void WriteRow(const TReferenceRow& row) override;
    void DeleteRow(int id, int rowVersion) override;
    TReferenceUses CountUses(int id) override;
    int OpenEditor(int id) override;
    bool IsProtected(const TReferenceRow& row) const override;
    QString ProtectedText(const TReferenceRow& row) const override;
    QString RemovalQuestion(const QString& quotedName) const override;
    QString NoSelectionText() const override;
    QString EntryKind() const override;
};

// The contact type management on the context's database; Rejected without one.
int ShowContactTypeManagement(const TContext& context, QWidget* parent = nullptr);
// The same on the global context, for callers not handed one.
int ShowContactTypeManagement(QWidget* parent = nullptr);
