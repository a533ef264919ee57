/*
 * Tests TCustomizePlayerGridForm, the dialog that lists a grid column layout with check boxes and
 * edits each column's caption, width and alignment. SetUp writes a three-column "user" layout
 * through TSettings, then builds the form from the same settings, shows it and makes it the active
 * window so mouse and key clicks reach it. Tests read the dialog's in-memory entries through
 * Layout(), and the file through Saved() after accept. The cancel test goes through
 * ShowCustomizePlayerGrid and acts inside the modal loop from a zero-delay timer.
 */
#include "management/CustomizePlayerGridForm.h"
#include "exchange/Settings.h"

#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class CustomizePlayerGridFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        TColumnList layout;
        // File order differs from position order on purpose: the dialog lists file order.
        const std::vector<std::tuple<int, int, const char*, const char*>> entries = {
            {13, 1, "1", "Last name"}, {11, 0, "1", "First name"}, {53, 100, "0", "Nr"}};
        // Column 11 comes second in the file although its position is 0, and 53 is hidden at
        // position 100; all widths are 80.
        for (const auto& [id, position, visible, text] : entries) {
            auto entry = std::make_unique<TColumnData>();
            entry->id = id;
            entry->position = position;
            entry->visible = visible;
            entry->text = text;
            entry->width = 80;
            entry->alignment = "left";
            entry->sorted = "0";
            layout.push_back(std::move(entry));
        }
        m_settings.WriteColumnLayout(layout, "user");
        m_form = std::make_unique<TCustomizePlayerGridForm>(m_settings);
        m_form->show();
        QApplication::setActiveWindow(m_form.get());
    }

    QTreeWidget* List() const { return m_form->CustomizeTreeList(); }
    // The check box sits in column 0. Column 1 holds the caption, column 2 the alignment and
    // column 3 the width, as the tests read them.
    Qt::CheckState Check(int row) const { return List()->topLevelItem(row)->checkState(0); }
    void ClickRow(int row) {
        // Clicks the centre of the row's rectangle in the viewport, as a user would.
        const QRect rect = List()->visualItemRect(List()->topLevelItem(row));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    TColumnList Saved() {
        // Reads the user layout back from disk, so it shows only what accept wrote.
        TColumnList layout;
        m_settings.ReadColumnLayout(layout, "user");
        return layout;
    }

    TSettings m_settings;
    std::unique_ptr<TCustomizePlayerGridForm> m_form;
};

} // namespace

TEST_F(CustomizePlayerGridFormTest, ListsTheLayoutInFileOrderWithTheFocusedRowsProperties) {
    EXPECT_EQ(m_form->windowTitle(), "Select Columns");
    ASSERT_EQ(List()->topLevelItemCount(), 3);
    EXPECT_EQ(List()->topLevelItem(0)->text(1), "Last name");
    EXPECT_EQ(List()->topLevelItem(1)->text(1), "First name");
    EXPECT_EQ(List()->topLevelItem(2)->text(3), "80");
    EXPECT_EQ(Check(0), Qt::Checked);
    EXPECT_EQ(Check(2), Qt::Unchecked);
    // Two of the three entries are visible. The first row starts as current, so the caption field
    // shows its text.
    EXPECT_EQ(m_form->CountLabel()->text(), "2 selected.");
    EXPECT_EQ(m_form->TextEdit()->text(), "Last name");

    List()->setCurrentItem(List()->topLevelItem(2));
    EXPECT_EQ(m_form->TextEdit()->text(), "Nr");
    EXPECT_EQ(m_form->WidthSpinEdit()->value(), 80);
    EXPECT_EQ(m_form->AlignmentComboBox()->currentText(), "left");
}

TEST_F(CustomizePlayerGridFormTest, SpaceAndASecondClickToggleButAFocusMoveDoesNot) {
    ClickRow(1); // moves the focus only
    EXPECT_EQ(Check(1), Qt::Checked);
    ClickRow(1); // already focused: toggles
    EXPECT_EQ(Check(1), Qt::Unchecked);
    EXPECT_EQ(m_form->CountLabel()->text(), "1 selected.");

    // Space toggles the current row as well, and the change reaches the matching Layout() entry
    // and the count at once.
    List()->setFocus();
    List()->setCurrentItem(List()->topLevelItem(2));
    QTest::keyClick(List(), Qt::Key_Space);
    EXPECT_EQ(Check(2), Qt::Checked);
    EXPECT_EQ(m_form->Layout()[2]->visible, "1");
    EXPECT_EQ(m_form->CountLabel()->text(), "2 selected.");
    QTest::keyClick(List(), Qt::Key_Space);
    EXPECT_EQ(m_form->Layout()[2]->visible, "0");
}

TEST_F(CustomizePlayerGridFormTest, SelectAllAndNone) {
    m_form->findChild<QPushButton*>("SelectAllButton")->click();
    EXPECT_EQ(m_form->CountLabel()->text(), "3 selected.");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Check(row), Qt::Checked);
    // Buttons are found by object name. Select None also clears visible in every Layout() entry,
    // not only the check boxes.
    m_form->findChild<QPushButton*>("SelectNoneButton")->click();
    EXPECT_EQ(m_form->CountLabel()->text(), "0 selected.");
    for (const auto& entry : m_form->Layout())
        EXPECT_EQ(entry->visible, "0");
}

TEST_F(CustomizePlayerGridFormTest, PropertyLabelsLeadToTheirFields) {
    auto* width = m_form->findChild<QLabel*>("WidthLabel");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->buddy(), m_form->WidthSpinEdit());
}

TEST_F(CustomizePlayerGridFormTest, EditsChangeTheFocusedEntryAndOkWritesThem) {
    List()->setCurrentItem(List()->topLevelItem(1));
    // The caption holds XML specials, which must survive the write and the read.
    m_form->TextEdit()->setText("Förnamn <&>");
    m_form->AlignmentComboBox()->setCurrentIndex(m_form->AlignmentComboBox()->findText("center"));
    m_form->WidthSpinEdit()->setFocus();
    m_form->WidthSpinEdit()->selectAll();
    // Typing 5 over the selected width stores 20 in the entry at once, before focus leaves the
    // box.
    QTest::keyClicks(m_form->WidthSpinEdit(), "5");
    EXPECT_EQ(m_form->Layout()[1]->width, 20); // raised at once
    QTest::keyClick(m_form->WidthSpinEdit(), Qt::Key_Tab);
    EXPECT_EQ(m_form->WidthSpinEdit()->value(), 20);
    EXPECT_EQ(List()->topLevelItem(1)->text(1), "Förnamn <&>");
    EXPECT_EQ(List()->topLevelItem(1)->text(2), "center");
    EXPECT_EQ(List()->topLevelItem(1)->text(3), "20");

    // accept writes the edited entries to the user file, and the hidden Nr comes back at position
    // 100.
    m_form->accept();
    const TColumnList saved = Saved();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[1]->text, "Förnamn <&>");
    EXPECT_EQ(saved[1]->width, 20);
    EXPECT_EQ(saved[1]->alignment, "center");
    EXPECT_EQ(saved[2]->position, 100); // hidden
}

TEST_F(CustomizePlayerGridFormTest, CancelLeavesTheFileAlone) {
    QFile file(TSettings::LayoutFile("user"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // ShowCustomizePlayerGrid blocks in the modal loop, so this zero-delay timer acts inside it:
    // it unchecks every row and then rejects. The ASSERT in the lambda returns from the lambda
    // only.
    QTimer::singleShot(0, [] {
        auto* modal = qobject_cast<TCustomizePlayerGridForm*>(QApplication::activeModalWidget());
        ASSERT_NE(modal, nullptr);
        modal->findChild<QPushButton*>("SelectNoneButton")->click();
        modal->reject();
    });
    EXPECT_EQ(ShowCustomizePlayerGrid(m_settings), QDialog::Rejected);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are unchanged, so the cleared selection was never written.
    EXPECT_EQ(file.readAll(), before);
}
