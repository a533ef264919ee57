#pragma once

#include "refdata/ReferenceListForm.h"

struct TContext;

// "Contactlocation": every contact location, visible or not, sorted by its text.
// Locations the program ships (removable 0) cannot be removed.
class TContactLocationForm : public TReferenceListForm {
    Q_OBJECT
public:
    explicit TContactLocationForm(TReferenceStore& store, QWidget* parent = nullptr);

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

// The contact location management on the context's database; Rejected without one.
int ShowContactLocationManagement(const TContext& context, QWidget* parent = nullptr);
// The same on the global context, for callers not handed one.
int ShowContactLocationManagement(QWidget* parent = nullptr);
