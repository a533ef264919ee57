/*
 * Builds the quick filter strip: a bold title with a close button, then a scroll area holding a
 * combo of filterable player fields and an exclusive group of Show All plus one button per letter,
 * A to M on the first row and the rest on the second. It keeps no filter state. Each click or
 * field change is broadcast on the context's managementEvents dispatcher, and the chosen field is
 * also stored in the registry. Notify reacts only to evShowAll, pressing Show All so the strip
 * matches a show-all from any sender.
 */
#include "management/QuickFilterSubForm.h"

#include "app/KIVRegistry.h"
#include "exchange/Settings.h"
#include "management/FilterButton.h"
#include "model/PlayerField.h"
#include "shell/BuildClass.h"
#include "app/ManagmentViewEventHandler.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

const QList<int> TQuickFilterSubForm::FilterFields = {
    pfNameFirst,     pfNameMiddle,  pfNameLast,       pfNameNick,
    pfAddressStreet, pfAddressCity, pfAddressCountry, pfEmailAddress};

QStringList TQuickFilterSubForm::Letters() {
    // "W" included: without it players whose field starts with W could not be picked out.
    QStringList letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters << QString(QChar(c));
    return letters;
}

TQuickFilterSubForm::TQuickFilterSubForm(const TContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setObjectName("TQuickFilterSubForm");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(6, 1, 2, 1);
    auto* title = new QLabel("Quickfilter", header);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    headerLayout->addWidget(title);
    headerLayout->addStretch();
    CloseSpeedButton = new QToolButton(header);
    CloseSpeedButton->setObjectName("CloseSpeedButton");
    CloseSpeedButton->setAutoRaise(true);
    CloseSpeedButton->setText(QStringLiteral("\u00d7"));
    headerLayout->addWidget(CloseSpeedButton);
    layout->addWidget(header);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The strip never scrolls vertically. With widgetResizable the bar follows the area's size, so
    // only overflowing width can scroll.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* bar = new QWidget(scroll);
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(4, 0, 4, 0);
    rows->setSpacing(0);
    auto* fieldRow = new QHBoxLayout;
    auto* buttonRow = new QHBoxLayout;
    auto* secondRow = new QHBoxLayout;
    for (QHBoxLayout* row : {fieldRow, buttonRow, secondRow}) {
        row->setSpacing(0);
        rows->addLayout(row);
    }

    auto* filterBy = new QLabel("Filter &By:", bar);
    SortFieldComboBox = new QComboBox(bar);
    SortFieldComboBox->setObjectName("SortFieldComboBox");
    SortFieldComboBox->setMinimumContentsLength(14);
    filterBy->setBuddy(SortFieldComboBox);
    fieldRow->addWidget(filterBy);
    fieldRow->addSpacing(4);
    fieldRow->addWidget(SortFieldComboBox);
    fieldRow->addStretch();

    // "Show All  " and the letters are one group: exactly one of them is pressed.
    auto* group = new QButtonGroup(this);
    // Pressing a letter therefore releases Show All and any other letter, and pressing Show All
    // releases the letter.
    group->setExclusive(true);
    ShowAllToolButton = new TFilterButton("Show All  ", bar);
    ShowAllToolButton->setObjectName("ShowAllToolButton");
    ShowAllToolButton->setChecked(true);
    group->addButton(ShowAllToolButton);
    buttonRow->addWidget(ShowAllToolButton);
    for (const QString& letter : Letters()) {
        auto* button = new TFilterButton(letter, bar);
        button->setObjectName(letter + "_ToolButton");
        group->addButton(button);
        LetterButtons << button;
        (letter <= "M" ? buttonRow : secondRow)->addWidget(button);
        // The lambda captures the button, so the handler knows which letter was pressed.
        connect(button, &QToolButton::clicked, this, [this, button] { A_ToolButtonClick(button); });
    }
    buttonRow->addStretch();
    secondRow->addStretch();
    scroll->setWidget(bar);
    layout->addWidget(scroll);

    // This is filled before the currentIndexChanged connection below, so the initial selection
    // neither broadcasts evSortFieldChanged nor writes the registry.
    FillFieldList();

    connect(ShowAllToolButton, &QToolButton::clicked, this,
            &TQuickFilterSubForm::ShowAllToolButtonClick);
    connect(SortFieldComboBox, &QComboBox::currentIndexChanged, this,
            &TQuickFilterSubForm::SortFieldComboBoxChange);
    connect(CloseSpeedButton, &QToolButton::clicked, this,
            &TQuickFilterSubForm::CloseSpeedButtonClick);
}

TQuickFilterSubForm::~TQuickFilterSubForm() = default;

QString TQuickFilterSubForm::GetName() const {
    return QStringLiteral("SubForm - QuickFilter");
}

void TQuickFilterSubForm::Notify(TEventCode code, TObject*, const QString&) {
    if (code == evShowAll)
        ShowAllToolButton->setChecked(true);
}

void TQuickFilterSubForm::FillFieldList() {
    TColumnList columns;
    // Only columns of the user's layout whose id is in FilterFields become items, with the caption
    // as text and the field id as data. A field missing from the layout is not offered.
    m_context.settings.ReadColumnLayout(columns, QStringLiteral("user"));
    SortFieldComboBox->clear();
    for (const auto& column : columns) {
        if (FilterFields.contains(column->id))
            SortFieldComboBox->addItem(column->text, column->id);
    }
    TBuildClass::SortCombo(SortFieldComboBox);
    // findData gives -1 when the stored field is not in the list, which leaves nothing selected
    // and makes SelectedField return -1.
    SortFieldComboBox->setCurrentIndex(
        SortFieldComboBox->findData(m_context.registry.GetQuickFilterField()));
}

int TQuickFilterSubForm::SelectedField() const {
    const QVariant field = SortFieldComboBox->currentData();
    return field.isValid() ? field.toInt() : -1;
}

void TQuickFilterSubForm::ShowAllToolButtonClick() {
    m_context.managementEvents.Broadcast(evShowAll);
}

void TQuickFilterSubForm::A_ToolButtonClick(TFilterButton* button) {
    // The pressed button itself goes along as the event's object.
    m_context.managementEvents.Broadcast(evLetterFilter, button);
}

void TQuickFilterSubForm::SortFieldComboBoxChange() {
    const int field = SelectedField();
    // This skips a change that leaves the list empty or nothing selected, so -1 is never broadcast
    // or stored.
    if (SortFieldComboBox->count() == 0 || field < 0)
        return;
    // The field number travels as decimal text in the event's text; a field numbered 12 is sent as
    // "12".
    m_context.managementEvents.Broadcast(evSortFieldChanged, nullptr, QString::number(field));
    m_context.registry.SetQuickFilterField(field);
}

void TQuickFilterSubForm::CloseSpeedButtonClick() {
    m_context.managementEvents.Broadcast(evQuickFilterClosed);
}
