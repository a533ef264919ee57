/*
 * Runs the column chooser. The constructor reads the user layout from the settings into m_layout,
 * FillRows mirrors each entry as one row of the list, and the property controls below edit the
 * focused entry. Every edit goes to the entry first and ShowRow then repaints its row, so m_layout
 * stays the one source and a row's list index equals its entry's index. m_showing marks the
 * moments when code fills the property controls, so their change signals write nothing back. Only
 * accept writes the layout to the settings.
 */
#include "management/CustomizePlayerGridForm.h"

#include "exchange/Settings.h"
#include "shell/GlobalContext.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kUserLayout = QStringLiteral("user");
// The combo box gets these entries in this order, so a combo index is an index into this list and
// back.
const QStringList kAlignments = {QStringLiteral("left"), QStringLiteral("right"),
                                 QStringLiteral("center")};
// Column indexes of the list: ColVisible holds the check box, the others hold the entry's text,
// alignment name and width.
enum { ColVisible = 0, ColText, ColAlignment, ColWidth };

} // namespace

TCustomizePlayerGridForm::TCustomizePlayerGridForm(TSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_list(new QTreeWidget(this)),
      m_countLabel(new QLabel(tr("0 selected"), this)), m_textEdit(new QLineEdit(this)),
      m_widthSpin(new QSpinBox(this)), m_alignmentCombo(new QComboBox(this)) {
    setObjectName("CustomizePlayerGridForm");
    setWindowTitle(tr("Select Columns"));

    auto* heading = new QLabel(tr("Customizing the playergrid"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* subHeading = new QLabel(tr("Select which fields you wish to see in the grid."), this);

    m_list->setObjectName("CustomizeTreeList");
    m_list->setColumnCount(4);
    m_list->setHeaderLabels({QString(), tr("Text"), tr("Alignment"), tr("Width ")});
    m_list->headerItem()->setTextAlignment(ColWidth, Qt::AlignRight | Qt::AlignVCenter);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->header()->resizeSection(ColVisible, 30);
    // The list gets the key presses and its viewport the mouse presses; eventFilter turns both
    // into toggles of the focused row.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    // Moving the focus shows the newly focused entry in the property controls and refreshes the
    // count.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] {
        ShowProperties();
        UpdateCountLabel();
    });

    auto* selectAll = new QPushButton(tr("Select &All"), this);
    selectAll->setObjectName("SelectAllButton");
    // Visibility is stored as the text "1" or "0", which is what ShowRow and UpdateCountLabel
    // compare against.
    connect(selectAll, &QPushButton::clicked, this, [this] { SetAllVisible("1"); });
    auto* selectNone = new QPushButton(tr("Select &None"), this);
    selectNone->setObjectName("SelectNoneButton");
    connect(selectNone, &QPushButton::clicked, this, [this] { SetAllVisible("0"); });
    m_countLabel->setObjectName("CountLabel");

    auto* properties = new QGroupBox(tr("Column properties "), this);
    m_textEdit->setObjectName("TextEdit");
    m_widthSpin->setObjectName("WidthSpinEdit");
    // The box accepts values below MinimumWidth while typing; WidthChanged clamps the stored width
    // and the editingFinished handler then clamps the box itself.
    m_widthSpin->setRange(0, 9999);
    m_alignmentCombo->setObjectName("AlignmentComboBox");
    m_alignmentCombo->addItems(kAlignments);
    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(m_widthSpin);
    widthRow->addWidget(new QLabel(tr("pixels"), this));
    widthRow->addStretch();
    auto* form = new QFormLayout(properties);
    form->addRow(tr("&Text:"), m_textEdit);
    // A layout row gets no buddy of its own: the label points at the spin box.
    auto* widthLabel = new QLabel(tr("&Width:"), this);
    widthLabel->setObjectName("WidthLabel");
    widthLabel->setBuddy(m_widthSpin);
    form->addRow(widthLabel, widthRow);
    form->addRow(tr("A&lignment:"), m_alignmentCombo);
    connect(m_textEdit, &QLineEdit::textChanged, this, &TCustomizePlayerGridForm::TextChanged);
    connect(m_widthSpin, &QSpinBox::valueChanged, this, &TCustomizePlayerGridForm::WidthChanged);
    // Show the raised width once the user is done typing, not in the middle of "50".
    connect(m_widthSpin, &QSpinBox::editingFinished, this, [this] {
        // Example: typing 5 on the way to 50 stores 20 at once but leaves 5 in the box; leaving
        // the box at 5 sets it to 20, which WidthChanged stores again.
        if (m_widthSpin->value() < MinimumWidth)
            m_widthSpin->setValue(MinimumWidth);
    });
    connect(m_alignmentCombo, &QComboBox::currentIndexChanged, this,
            &TCustomizePlayerGridForm::AlignmentChanged);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* selectRow = new QHBoxLayout;
    selectRow->addWidget(selectAll);
    selectRow->addWidget(selectNone);
    selectRow->addStretch();
    selectRow->addWidget(m_countLabel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(subHeading);
    layout->addWidget(m_list, 1);
    layout->addLayout(selectRow);
    layout->addWidget(properties);
    layout->addWidget(buttons);
    resize(420, 480);

    // m_layout must be filled before FillRows, which builds one row per entry.
    m_settings.ReadColumnLayout(m_layout, kUserLayout);
    FillRows();
    // Focuses the first row so the property controls start on a real entry; with an empty layout
    // they stay blank.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    ShowProperties();
    UpdateCountLabel();
}

TCustomizePlayerGridForm::~TCustomizePlayerGridForm() = default;

void TCustomizePlayerGridForm::FillRows() {
    // The focused position is kept by index because clear() deletes the items; that row is focused
    // again when it still exists.
    const int current = m_list->indexOfTopLevelItem(m_list->currentItem());
    m_list->clear();
    for (const auto& entry : m_layout)
        ShowRow(new QTreeWidgetItem(m_list), *entry);
    if (current >= 0 && current < m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(current));
}

void TCustomizePlayerGridForm::ShowRow(QTreeWidgetItem* item, const TColumnData& entry) {
    // Without ItemIsUserCheckable a click does not flip the box by itself; every toggle goes
    // through ToggleFocused so the entry changes first.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(ColVisible, entry.visible == "1" ? Qt::Checked : Qt::Unchecked);
    item->setText(ColText, entry.text);
    item->setText(ColAlignment, entry.alignment);
    item->setText(ColWidth, QString::number(entry.width));
    item->setTextAlignment(ColWidth, Qt::AlignRight | Qt::AlignVCenter);
}

void TCustomizePlayerGridForm::UpdateCountLabel() {
    // Example: a layout of 8 entries with 5 of them visible shows "5 selected.".
    const auto shown = std::count_if(m_layout.cbegin(), m_layout.cend(),
                                     [](const auto& entry) { return entry->visible == "1"; });
    m_countLabel->setText(QString::number(shown) + tr(" selected."));
}

TColumnData* TCustomizePlayerGridForm::FocusedEntry() const {
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    // Row n stands for m_layout[n] because FillRows adds one item per entry in order; no current
    // item gives nullptr.
    return row >= 0 && row < int(m_layout.size()) ? m_layout[row].get() : nullptr;
}

void TCustomizePlayerGridForm::ShowProperties() {
    const TColumnData* entry = FocusedEntry();
    // While set, the change signals fired by the three setters below are ignored by TextChanged,
    // WidthChanged and AlignmentChanged.
    m_showing = true;
    m_textEdit->setText(entry ? entry->text : QString());
    m_widthSpin->setValue(entry ? entry->width : 0);
    // An alignment not in kAlignments gives -1, which clears the combo; AlignmentChanged skips -1
    // so the entry keeps its text.
    m_alignmentCombo->setCurrentIndex(entry ? int(kAlignments.indexOf(entry->alignment)) : -1);
    m_showing = false;
}

void TCustomizePlayerGridForm::ToggleFocused() {
    TColumnData* entry = FocusedEntry();
    if (!entry)
        return;
    // Any value other than "1" counts as hidden and becomes "1".
    entry->visible = entry->visible == "1" ? QStringLiteral("0") : QStringLiteral("1");
    ShowRow(m_list->currentItem(), *entry);
    UpdateCountLabel();
}

void TCustomizePlayerGridForm::SetAllVisible(const QString& visible) {
    for (const auto& entry : m_layout)
        entry->visible = visible;
    // Every check box changes, so all rows are rebuilt; FillRows keeps the focused row.
    FillRows();
    UpdateCountLabel();
}

void TCustomizePlayerGridForm::TextChanged(const QString& text) {
    // Skipped while ShowProperties fills the box, else showing an entry would write its own text
    // back into it.
    if (TColumnData* entry = m_showing ? nullptr : FocusedEntry()) {
        entry->text = text;
        ShowRow(m_list->currentItem(), *entry);
    }
}

void TCustomizePlayerGridForm::WidthChanged(int width) {
    if (TColumnData* entry = m_showing ? nullptr : FocusedEntry()) {
        // Example: a value of 5 is stored as 20 while the box still shows 5 until editing
        // finishes.
        entry->width = std::max(width, int(MinimumWidth));
        ShowRow(m_list->currentItem(), *entry);
    }
}

void TCustomizePlayerGridForm::AlignmentChanged(int index) {
    if (TColumnData* entry = m_showing || index < 0 ? nullptr : FocusedEntry()) {
        // The combo index picks the name from kAlignments, matching the order the combo was filled
        // in.
        entry->alignment = kAlignments.value(index);
        ShowRow(m_list->currentItem(), *entry);
    }
}

bool TCustomizePlayerGridForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        ToggleFocused();
        return true;
    }
    // A click on the row that already has the focus toggles it; a click that moves the
    // focus only moves it. The view has not handled the press yet, so the current item
    // is still the one focused before the click.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QTreeWidgetItem* item = m_list->itemAt(mouse->position().toPoint());
        if (item && item == m_list->currentItem() && mouse->button() == Qt::LeftButton)
            ToggleFocused();
    }
    // Mouse presses are never consumed, so the view still moves the focus and selection.
    return QDialog::eventFilter(watched, event);
}

void TCustomizePlayerGridForm::accept() {
    // Only here does the layout reach the settings; on Cancel m_layout is dropped with the dialog.
    m_settings.WriteColumnLayout(m_layout, kUserLayout);
    QDialog::accept();
}

int ShowCustomizePlayerGrid(TSettings& settings, QWidget* parent) {
    // The dialog lives only for the modal exec; the result is QDialog::Accepted or
    // QDialog::Rejected.
    TCustomizePlayerGridForm form(settings, parent);
    return form.exec();
}

int ShowCustomizePlayerGrid(QWidget* parent) {
    return ShowCustomizePlayerGrid(GlobalContext().settings, parent);
}
