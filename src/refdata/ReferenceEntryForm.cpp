/*
 * Base dialog for entering one reference entry. Subclasses add their rows through AddEdit, AddRow
 * and AddVisibleCheckBox, optionally add a duplicate-name warning, and implement Save and
 * LoadStored. Typing in the name edit re-runs UpdateOKButton, which shows or hides the warning and
 * enables or disables OK. accept saves only while OK is enabled, and closes only when Save returns
 * true. UpdateChecked wraps an update in TConflictResolver, so a changed entry can be either
 * reloaded through LoadStored or overwritten.
 */
#include "refdata/ReferenceEntryForm.h"

#include "shell/ConflictResolver.h"
#include "shell/EditsPanel.h"
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TReferenceEntryForm::TReferenceEntryForm(TReferenceStore& store, const QString& caption,
                                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_store(store),
      m_fields(new QFormLayout) {
    setWindowTitle(caption);
    m_fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    OKButton = new QPushButton(tr("OK"), this);
    // Enter presses OK, and Cancel cannot become the default button even when it has the focus.
    OKButton->setDefault(true);
    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setAutoDefault(false);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_fields);
    EditsPanel = new TEditsPanel(this);
    layout->addWidget(EditsPanel);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit* TReferenceEntryForm::AddEdit(const QString& label, int maxLength) {
    auto* edit = new QLineEdit(this);
    edit->setMaxLength(maxLength);
    edit->setMinimumWidth(240);
    // The edit is its own buddy, so the label's & shortcut moves the focus to it.
    AddRow(label, edit, edit);
    return edit;
}

void TReferenceEntryForm::AddRow(const QString& label, QWidget* buddy, QWidget* field) {
    auto* caption = new QLabel(label, this);
    caption->setBuddy(buddy);
    m_fields->addRow(caption, field);
    Chain(buddy);
}

// Example with edits A and B and check box C: A gets the focus and the order becomes A, B, C, OK,
// Cancel, because each call links the newest widget to OK again.
void TReferenceEntryForm::Chain(QWidget* widget) {
    if (m_lastInChain)
        setTabOrder(m_lastInChain, widget);
    else
        widget->setFocus();
    setTabOrder(widget, OKButton);
    setTabOrder(OKButton, CancelButton);
    m_lastInChain = widget;
}

void TReferenceEntryForm::AddVisibleCheckBox(const QString& text) {
    VisibleCheckBox = new QCheckBox(text, this);
    VisibleCheckBox->setObjectName("VisibleCheckBox");
    // Checked by default, so a new entry is visible unless the user clears the box.
    VisibleCheckBox->setChecked(true);
    m_fields->addRow(QString(), VisibleCheckBox);
    Chain(VisibleCheckBox);
}

void TReferenceEntryForm::AddDuplicateWarning(QLineEdit* nameEdit, const QString& text) {
    m_nameEdit = nameEdit;
    m_warning = new QWidget(this);
    auto* icon = new QLabel(m_warning);
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    WarningLabel = new QLabel(text, m_warning);
    WarningLabel->setObjectName("WarningLabel");
    QFont bold = WarningLabel->font();
    bold.setBold(true);
    WarningLabel->setFont(bold);
    auto* row = new QHBoxLayout(m_warning);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(icon);
    row->addWidget(WarningLabel, 1);
    // The dialog keeps its size when the warning comes and goes.
    QSizePolicy keep = m_warning->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_warning->setSizePolicy(keep);
    m_warning->hide();
    m_fields->addRow(QString(), m_warning);
    // Every change of the name text re-runs the duplicate check.
    connect(nameEdit, &QLineEdit::textChanged, this, &TReferenceEntryForm::UpdateOKButton);
}

void TReferenceEntryForm::SetKnownNames(const QStringList& names) {
    m_knownNames.clear();
    for (const QString& name : names)
        m_knownNames << name.toLower();
    UpdateOKButton();
}

bool TReferenceEntryForm::IsDuplicate() const {
    // Without a name edit, nothing is ever a duplicate.
    return m_nameEdit && m_knownNames.contains(m_nameEdit->text().toLower());
}

void TReferenceEntryForm::UpdateOKButton() {
    const bool duplicate = IsDuplicate();
    if (m_warning)
        m_warning->setVisible(duplicate);
    OKButton->setEnabled(!duplicate && CanSave());
}

void TReferenceEntryForm::ShowVisible(bool visible, bool inUse) {
    VisibleCheckBox->setChecked(visible);
    VisibleCheckBox->setEnabled(!inUse);
}

bool TReferenceEntryForm::UpdateChecked(const std::function<void(int rowVersion)>& update) {
    return TConflictResolver::Write(
        *this, [&](bool overwrite) { update(overwrite ? 0 : m_readVersion); },
        [this] { LoadStored(); }, EditsPanel);
}

void TReferenceEntryForm::accept() {
    // Enter reaches the default button even while it is disabled.
    if (!OKButton->isEnabled())
        return;
    // A failed Save, such as a declined conflict, keeps the dialog open with the entries as they
    // are.
    if (Save())
        QDialog::accept();
}
