/*
 * Tests drive a TProgressForm only through the fixture's TProgress object and then read the form's
 * widgets directly. SetUp creates the form, hands its ownership to the progress object with
 * SetWindow and keeps a raw pointer, which stays valid because the progress object holds the form
 * for the whole test. An event filter counts Show events, so the tests can tell a first showing
 * apart from later updates. The cases cover the initial texts, percentage rounding, a zero
 * maximum, showing and hiding, event processing, focus and cancelling.
 */
#include "ShellTestSupport.h"

#include "app/Glo.h"
#include "app/Progress.h"
#include "shell/DataModule1.h"
#include "shell/ProgressForm.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

class ProgressFormTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        auto owned = std::make_unique<TProgressForm>();
        window = owned.get();
        // The filter is installed before ownership moves, so even the very first showing is
        // counted.
        window->installEventFilter(&showCounter);
        m_progress.SetWindow(std::move(owned));
    }
    TProgress& Progress() { return m_progress; }

    struct ShowCounter : QObject {
        int shows = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Show)
                ++shows;
            // Returning false lets every event go on to the form unchanged; the filter only
            // counts.
            return false;
        }
    } showCounter;
    TProgressForm* window = nullptr;
};

TEST_F(ProgressFormTest, StartsHiddenWithItsInitialTexts) {
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->HeaderLabel->text(), "...");
    EXPECT_EQ(window->StatusStaticLabel->text(), "Status:");
    // The initial text has a space before the sign, unlike the labels written after a position is
    // set.
    EXPECT_EQ(window->PercentageLabel->text(), "0 %");
    EXPECT_EQ(window->BarMaximum(), 100);
    EXPECT_FALSE(window->isModal());
}

// Worked values: 1/8 is 12.5 and rounds down to 12, while 3/8 is 37.5 and rounds up to 38. 1/200
// is 0.5 and gives 0, and 3/200 is 1.5 and gives 2.
TEST_F(ProgressFormTest, PercentageIsRoundedHalfToEven) {
    struct Case {
        int maximum;
        int position;
        const char* label;
    };
    for (const Case& c : {Case{8, 1, "12%"}, Case{8, 3, "38%"}, Case{7, 7, "100%"},
                          Case{7, 1, "14%"}, Case{200, 1, "0%"}, Case{200, 3, "2%"}}) {
        Progress().SetMaximum(c.maximum);
        Progress().SetPosition(c.position);
        EXPECT_EQ(window->PercentageLabel->text(), c.label) << c.maximum << "/" << c.position;
        EXPECT_EQ(window->ProgressBar->value(), c.position);
        EXPECT_EQ(window->ProgressBar->maximum(), c.maximum);
    }
}

// A zero maximum is ignored. The label and the bar keep 3 of 8, and the bar is never left with
// equal minimum and maximum.
TEST_F(ProgressFormTest, PositionWithMaximumZeroChangesNothing) {
    Progress().SetMaximum(8);
    Progress().SetPosition(3);
    Progress().SetMaximum(0);
    Progress().SetPosition(5);
    EXPECT_EQ(window->PercentageLabel->text(), "38%");
    EXPECT_EQ(window->ProgressBar->value(), 3);
    // Not a busy indicator.
    EXPECT_GT(window->ProgressBar->maximum(), window->ProgressBar->minimum());
}

// Three setters run after the first status but the count stays at 1, so only the first text shows
// the window. After HideProgress the next text shows it again, which makes the count 2.
TEST_F(ProgressFormTest, FirstTextShowsTheWindowOnceAndHideHidesIt) {
    Progress().SetStatus("Updating views");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->MayLoseFocus());
    Progress().SetStatus("All Views Updated.");
    Progress().SetTitle("Opening Database");
    Progress().SetSubTitle("Opening - Demo DB");
    EXPECT_EQ(showCounter.shows, 1);
    EXPECT_EQ(window->StatusDynamisLabel->text(), "All Views Updated.");
    EXPECT_EQ(window->HeaderLabel->text(), "Opening Database");
    EXPECT_EQ(window->SubHeaderLabel->text(), "Opening - Demo DB");

    Progress().HideProgress();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->MayLoseFocus());
    Progress().SetStatus("again");
    EXPECT_EQ(showCounter.shows, 2);
}

TEST_F(ProgressFormTest, ProcessesPendingEventsAtEveryStep) {
    Progress().SetStatus("start");
    bool delivered = false;
    // The queued call can only run if the form's event loop gets a turn. Seeing it delivered by
    // SetPosition proves that each step handles pending events.
    QMetaObject::invokeMethod(
        window, [&] { delivered = true; }, Qt::QueuedConnection);
    Progress().SetPosition(10);
    EXPECT_TRUE(delivered);
}

TEST_F(ProgressFormTest, KeepsTheFocusWhileShownButNotAfterHiding) {
    QMainWindow main;
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    Progress().SetStatus("working");
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The user clicks the main window.
    main.activateWindow();
    // Activating the main window must not take activation from the shown form; the wait allows up
    // to one second for it to return.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }, 1000));

    Progress().HideProgress();
    main.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    // The short wait gives the hidden form time to take activation back, if it still tried to.
    QTest::qWait(50);
    EXPECT_TRUE(main.isActiveWindow());
}

} // namespace

namespace {

// Work that can stop part-way offers Cancel: the button (or Escape) is told to the work at
// its next step; work that cannot stop shows no button, and Escape does nothing there.
TEST_F(ProgressFormTest, CancelIsOfferedOnlyForWorkThatCanStop) {
    Progress().SetTitle("Uploading Database");
    EXPECT_TRUE(window->CancelButton->isHidden());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(Progress().CancelRequested());
    EXPECT_TRUE(window->isVisible());

    Progress().SetCancellable(true);
    EXPECT_FALSE(window->CancelButton->isHidden());
    EXPECT_FALSE(Progress().CancelRequested());
    QTest::mouseClick(window->CancelButton, Qt::LeftButton);
    EXPECT_TRUE(Progress().CancelRequested());
    // After a click the button is disabled, so a second request cannot be made while the work
    // finishes.
    EXPECT_FALSE(window->CancelButton->isEnabled());
    EXPECT_TRUE(window->isVisible()); // the work hides it when it stopped

    Progress().HideProgress();
    // HideProgress hides the button and clears the request, so the next piece of work starts with
    // neither.
    EXPECT_TRUE(window->CancelButton->isHidden());
    EXPECT_FALSE(Progress().CancelRequested());

    Progress().SetTitle("Backing up Database");
    Progress().SetCancellable(true);
    EXPECT_TRUE(window->CancelButton->isEnabled());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(Progress().CancelRequested());
    Progress().HideProgress();
}

} // namespace
