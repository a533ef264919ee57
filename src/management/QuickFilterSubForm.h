#pragma once

#include "platform/Object.h"
#include "shell/Context.h"
#include "app/Listener.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QToolButton;
class TFilterButton;

// The strip above the player grid: a player field and its first letter, or all players.
// It keeps no filter of its own; every choice is broadcast on the Management view
// dispatcher and the grid filters.
class TQuickFilterSubForm : public QWidget, public IListener, public TObject {
    Q_OBJECT
public:
    // The fields a first letter makes sense for: names, street, city, country, e-mail.
    static const QList<int> FilterFields;
    // "A" to "Z"; a line break follows "M".
    static QStringList Letters();

    // The field list comes from the context's column settings, the chosen field from and
    // to its settings store.
    explicit TQuickFilterSubForm(const TContext& context, QWidget* parent = nullptr);
    ~TQuickFilterSubForm() override;

    QString GetName() const override;
    void Notify(TEventCode code, TObject* object, const QString& text) override;

    QComboBox* SortFieldComboBox = nullptr;
    TFilterButton* ShowAllToolButton = nullptr;
    QList<TFilterButton*> LetterButtons;
    QToolButton* CloseSpeedButton = nullptr;

    // The field number of the selected item; -1 when none is selected.
    int SelectedField() const;

    void ShowAllToolButtonClick();
    void A_ToolButtonClick(TFilterButton* button);
    void SortFieldComboBoxChange();
    void CloseSpeedButtonClick();

private:
    void FillFieldList();

    TContext m_context;
};
