/*
 * Builds the side bar as a column of checkable tool buttons in one exclusive button group. Each
 * button's id in the group is its index, so the number AddItem returns is the one SelectedItem,
 * SetSelectedItem, Item and ItemClick use.
 */
#include "shell/OutlookBar.h"

#include <QButtonGroup>
#include <QToolButton>
#include <QVBoxLayout>

TOutlookBar::TOutlookBar(QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this)), m_layout(new QVBoxLayout(this)) {
    setObjectName("MainOutlookBar");
    m_group->setExclusive(true);
    m_layout->setContentsMargins(4, 8, 4, 8);
    m_layout->setSpacing(6);
    // The stretch stays last. AddItem inserts each button at its index, which equals the button
    // count before it, so buttons stack from the top.
    m_layout->addStretch();
    // Without this attribute a plain QWidget subclass does not paint the style sheet's background.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        "#MainOutlookBar { background: #5A6B82; }"
        "#MainOutlookBar QToolButton { color: white; border: 1px solid transparent;"
        "  border-radius: 3px; padding: 6px 2px; }"
        "#MainOutlookBar QToolButton:hover { border-color: #DCE8F5; }"
        "#MainOutlookBar QToolButton:checked { background: #0F3063; border-color: #DCE8F5; }"
        "#MainOutlookBar QToolButton:disabled { color: #A7B1BF; }");
    // idClicked fires only for user clicks, so SetSelectedItem never reaches ItemClick.
    connect(m_group, &QButtonGroup::idClicked, this, &TOutlookBar::ItemClick);
}

int TOutlookBar::AddItem(const QIcon& icon, const QString& caption) {
    auto* button = new QToolButton(this);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const int index = Count();
    m_group->addButton(button, index);
    m_layout->insertWidget(index, button);
    return index;
}

int TOutlookBar::Count() const {
    return m_group->buttons().size();
}

QToolButton* TOutlookBar::Item(int index) const {
    return qobject_cast<QToolButton*>(m_group->button(index));
}

int TOutlookBar::SelectedItem() const {
    return m_group->checkedId();
}

void TOutlookBar::SetSelectedItem(int index) {
    if (QAbstractButton* button = m_group->button(index))
        button->setChecked(true);
}
