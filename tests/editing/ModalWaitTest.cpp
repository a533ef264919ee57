#include "support/GuiTestHelpers.h"

#include <QDialog>
#include <QFileDialog>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

// The waits the GUI tests answer their dialogs with: a wait that is not met fails the
// test with a message that says which dialog, and never leaves exec() hanging.
namespace {

using GuiTestHelpers::WhenModal;

class ModalWaitTest : public ::testing::Test {
protected:
    void TearDown() override { GuiTestHelpers::CancelModalWaits(); }
};

TEST_F(ModalWaitTest, AWaitMetAndAnsweredPassesQuietly) {
    bool answered = false;
    WhenModal<QDialog>([&](QDialog* dialog) {
        answered = true;
        dialog->accept();
    });
    QDialog dialog;
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(answered);
}

TEST_F(ModalWaitTest, AWaitWhoseDialogNeverComesFailsWithoutADialogUp) {
    EXPECT_NONFATAL_FAILURE(
        {
            WhenModal<QFileDialog>([](QFileDialog*) {}, 100);
            EXPECT_EQ(GuiTestHelpers::PendingModalWaits(), 1);
            EXPECT_TRUE(QTest::qWaitFor([] { return GuiTestHelpers::PendingModalWaits() == 0; }, 60000));
        },
        "no QFileDialog came up within 100 ms");
}

TEST_F(ModalWaitTest, AWaitForAnotherDialogFailsAndClosesTheOneThatCame) {
    int result = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            WhenModal<QFileDialog>([](QFileDialog*) { FAIL() << "not this one"; }, 100);
            QDialog other;
            result = other.exec(); // returns only because the failed wait closes it
        },
        "no QFileDialog came up within 100 ms");
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(GuiTestHelpers::PendingModalWaits(), 0);
}

TEST_F(ModalWaitTest, AnAnswerThatLeavesTheDialogOpenFailsAndClosesIt) {
    int result = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            WhenModal<QDialog>([](QDialog*) {}, 100);
            QDialog dialog;
            result = dialog.exec();
        },
        "QDialog still open after its answer");
    EXPECT_EQ(result, QDialog::Rejected);
}

} // namespace
