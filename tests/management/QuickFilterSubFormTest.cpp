/*
 * Tests the quick filter sub-form. This covers its sort-field combo box, which is filled from the
 * stored "user" column layout, and the remembered field in the registry. It also covers the letter
 * buttons and Show All button, which work as one exclusive group, and the events each control
 * sends on the Management view event handler. Each test writes a layout first where it needs one,
 * then calls Create, which builds the form, adds it as a listener and calls Record.
 */
#include "ManagementFixture.h"

#include "app/KIVRegistry.h"
#include "exchange/Settings.h"
#include "management/FilterButton.h"
#include "management/QuickFilterSubForm.h"
#include "model/PlayerField.h"

#include <QComboBox>

namespace {

void WriteLayout(const std::vector<std::pair<int, QString>>& columns) {
    // Columns take positions in list order with the given captions, are visible and unsorted, and
    // are written under "user" through a TSettings object made for the call.
    TColumnList layout;
    int position = 0;
    for (const auto& [id, text] : columns) {
        auto entry = std::make_unique<TColumnData>();
        entry->id = id;
        entry->text = text;
        entry->position = position++;
        entry->visible = "1";
        entry->width = 80;
        entry->alignment = "left";
        entry->sorted = "0";
        layout.push_back(std::move(entry));
    }
    TSettings().WriteColumnLayout(layout, "user");
}

class QuickFilterTest : public ManagementTest {
protected:
    void Create() {
        m_filter = std::make_unique<TQuickFilterSubForm>(Context());
        // The form is added as a listener, so broadcasts sent from elsewhere, such as evShowAll,
        // reach it.
        ManagmentViewEventHandler().AddListener(m_filter.get());
        Record();
    }
    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < m_filter->SortFieldComboBox->count(); ++i)
            items << m_filter->SortFieldComboBox->itemText(i);
        return items;
    }
    std::unique_ptr<TQuickFilterSubForm> m_filter;
};

} // namespace

TEST_F(QuickFilterTest, OffersTheEligibleLayoutFieldsSortedWithTheStoredOneSelected) {
    WriteLayout({{pfNameLast, "Last"},
                 {pfAddressZipcode, "Zip"},
                 {pfNameFirst, "First"},
                 {pfEmailAddress, "Email"},
                 {pfPlayerNumber, "Nr"}});
    Create();
    // Of the five layout columns only Email, First and Last are offered, ordered by caption and
    // not by layout position. The zip code and player number columns are left out.
    EXPECT_EQ(Items(), QStringList({"Email", "First", "Last"}));
    EXPECT_EQ(m_filter->SortFieldComboBox->currentText(), "First"); // default 11
    EXPECT_TRUE(m_mv.events.empty());
}

TEST_F(QuickFilterTest, ChoosingAFieldBroadcastsAndStoresIt) {
    WriteLayout({{pfNameFirst, "First"}, {pfNameLast, "Last"}});
    Create();
    // Choosing "Last" sends one evSortFieldChanged whose text is the field number, and stores the
    // same number in the registry.
    m_filter->SortFieldComboBox->setCurrentIndex(m_filter->SortFieldComboBox->findText("Last"));
    ASSERT_EQ(m_mv.Of(evSortFieldChanged).size(), 1u);
    EXPECT_EQ(m_mv.Of(evSortFieldChanged)[0].text, "13");
    EXPECT_EQ(Glo().Registry().GetQuickFilterField(), 13);
}

TEST_F(QuickFilterTest, StoredFieldMissingFromTheLayoutSelectsNothing) {
    WriteLayout({{pfNameFirst, "First"}, {pfNameLast, "Last"}});
    // The stored field pfAddressCity is not among the layout's columns, so no item is current
    // (index -1). The stored value is left unchanged.
    Glo().Registry().SetQuickFilterField(pfAddressCity);
    Create();
    EXPECT_EQ(m_filter->SortFieldComboBox->currentIndex(), -1);
    EXPECT_EQ(Glo().Registry().GetQuickFilterField(), pfAddressCity);
}

TEST_F(QuickFilterTest, LayoutWithoutEligibleFieldsLeavesTheListEmpty) {
    WriteLayout({{pfPlayerNumber, "Nr"}, {pfAddressZipcode, "Zip"}});
    Create();
    EXPECT_EQ(m_filter->SortFieldComboBox->count(), 0);
    // Calling the change handler directly on an empty list sends nothing.
    m_filter->SortFieldComboBoxChange();
    EXPECT_TRUE(m_mv.events.empty());
}

TEST_F(QuickFilterTest, ButtonsFormOneExclusiveGroupWithEveryLetterIncludingW) {
    Create();
    QStringList captions;
    for (TFilterButton* button : m_filter->LetterButtons)
        captions << button->text();
    // There are 26 letter buttons in A to Z order, and Show All starts checked.
    EXPECT_EQ(captions.join(""), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(m_filter->ShowAllToolButton->text(), "Show All  ");
    EXPECT_TRUE(m_filter->ShowAllToolButton->isChecked());

    TFilterButton* w = m_filter->findChild<TFilterButton*>("W_ToolButton");
    ASSERT_NE(w, nullptr);
    // Pressing a letter unchecks Show All. Pressing another letter unchecks the first, and
    // pressing Show All unchecks every letter and sends evShowAll.
    w->click();
    EXPECT_TRUE(w->isChecked());
    EXPECT_FALSE(m_filter->ShowAllToolButton->isChecked());
    ASSERT_EQ(m_mv.Of(evLetterFilter).size(), 1u);
    // Listeners read the letter from the button that travels with the event.
    auto* sent = dynamic_cast<QAbstractButton*>(m_mv.Of(evLetterFilter)[0].object);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->text(), "W");

    m_filter->findChild<TFilterButton*>("A_ToolButton")->click();
    EXPECT_FALSE(w->isChecked());

    m_filter->ShowAllToolButton->click();
    EXPECT_EQ(m_mv.Of(evShowAll).size(), 1u);
    EXPECT_FALSE(m_filter->findChild<TFilterButton*>("A_ToolButton")->isChecked());
}

TEST_F(QuickFilterTest, ShowAllFromElsewherePressesTheButtonAndCloseIsBroadcast) {
    Create();
    m_filter->findChild<TFilterButton*>("K_ToolButton")->click();
    // An evShowAll sent from elsewhere checks the Show All button again after a letter was
    // pressed. The close button sends evQuickFilterClosed.
    ManagmentViewEventHandler().Broadcast(evShowAll);
    EXPECT_TRUE(m_filter->ShowAllToolButton->isChecked());

    m_filter->CloseSpeedButton->click();
    EXPECT_EQ(m_mv.Of(evQuickFilterClosed).size(), 1u);
}
