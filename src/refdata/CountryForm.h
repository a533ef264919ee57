#pragma once

#include "refdata/ReferenceListForm.h"

struct TContext;

// "Country managment": the countries sorted by name, with their visible flags and
// abbreviations. The built-in countries (ids up to 26) cannot be removed.
class TCountryForm : public TReferenceListForm {
    Q_OBJECT
public:
    static constexpr int LastBuiltInCountry = 26;

    explicit TCountryForm(TReferenceStore& store, QWidget* parent = nullptr);

    // Opens the dialog on the store; gives the modal result.
    static int Execute(TReferenceStore& store, QWidget* parent,
                       TMainEventHandler* events = nullptr);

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
    void FocusChanged() override;
};

// The country management on the context's database; Rejected without one.
int ShowCountryManagement(const TContext& context, QWidget* parent = nullptr);
// The same on the global context, for callers not handed one.
int ShowCountryManagement(QWidget* parent = nullptr);
