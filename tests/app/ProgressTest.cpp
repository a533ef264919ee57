/*
 * Checks that TProgress turns a position and maximum into a rounded percentage and passes bar,
 * label and text reports on to its window. The fixture keeps one TProgress and reads its window
 * through a reference dynamic_cast, which throws std::bad_cast unless the default window is a
 * THeadlessProgressWindow. Bar and number calls only change the recorded fields, while title,
 * subtitle and status also show the window. Hiding the window sets a focus flag that the next
 * shown text clears.
 */
#include "app/Progress.h"
#include "app/HeadlessProgressWindow.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

class ProgressTest : public ::testing::Test {
protected:
    const THeadlessProgressWindow& window() const {
        return dynamic_cast<const THeadlessProgressWindow&>(progress.Window());
    }
    TProgress progress;
};

// Worked halves: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38, 1/200 is 0.5 and gives 0,
// 3/200 is 1.5 and gives 2, and -1/8 is -12.5 and gives -12. Non-halves round to nearest, so 5/3
// (166.7) gives 167. The INT_MAX rows pass only if multiplying by 100 does not overflow int.
TEST(ProgressPercentage, RoundsHalvesToEven) {
    const struct {
        int position, maximum, expected;
    } cases[] = {
        {1, 8, 12},
        {3, 8, 38},
        {7, 7, 100},
        {0, 7, 0},
        {1, 200, 0},
        {3, 200, 2},
        {5, 3, 167},
        {1, 3, 33},
        {2, 3, 67},
        {50, 100, 50},
        {-1, 8, -12},
        {1, -8, -12},
        {12, 8, 150},
        {INT_MAX, INT_MAX, 100},
        {INT_MAX / 2 + 1, INT_MAX, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TProgress::Percentage(c.position, c.maximum), c.expected)
            << c.position << "/" << c.maximum;
}

TEST_F(ProgressTest, PositionSetsBarAndLabel) {
    progress.SetMaximum(8);
    progress.SetPosition(1);
    EXPECT_EQ(window().position, 1);
    EXPECT_EQ(window().percentage, "12%");
    progress.SetPosition(3);
    EXPECT_EQ(window().percentage, "38%");
    progress.SetMaximum(7);
    progress.SetPosition(7);
    EXPECT_EQ(window().percentage, "100%");
    // Bar and number operations do not show the window.
    EXPECT_FALSE(window().shown);
}

// With no SetMaximum call, 42 of the default 100 shows as 42%.
TEST_F(ProgressTest, DefaultMaximumIs100) {
    progress.SetPosition(42);
    EXPECT_EQ(window().percentage, "42%");
}

// A maximum of 0 is ignored, and so is the next SetPosition. The earlier 2 of 8 stays at 25%, so
// no division by zero takes place.
TEST_F(ProgressTest, MaximumZeroChangesNothing) {
    progress.SetMaximum(8);
    progress.SetPosition(2);
    progress.SetMaximum(0);
    progress.SetPosition(5);
    EXPECT_EQ(window().position, 2);
    EXPECT_EQ(window().percentage, "25%");

    // On a fresh object the label keeps its initial "0 %", with a space, which SetPosition's "N%"
    // form never writes. That shows nothing was written.
    TProgress fresh;
    fresh.SetMaximum(0);
    fresh.SetPosition(5);
    const auto& untouched = dynamic_cast<const THeadlessProgressWindow&>(fresh.Window());
    EXPECT_EQ(untouched.position, 0);
    EXPECT_EQ(untouched.percentage, "0 %");
}

// showCount counts separate shows, so the second status and the title calls must reuse the window
// that is already visible.
TEST_F(ProgressTest, TextsShowTheWindowOnceAndHideSetsTheFocusFlag) {
    EXPECT_FALSE(window().shown);
    progress.SetStatus("Updating views");
    EXPECT_TRUE(window().shown);
    EXPECT_FALSE(window().mayLoseFocus);
    progress.SetStatus("All Views Updated.");
    EXPECT_EQ(window().showCount, 1);
    EXPECT_EQ(window().status, "All Views Updated.");

    progress.SetTitle("Opening Database");
    progress.SetSubTitle("Opening - Demo DB");
    EXPECT_EQ(window().showCount, 1);
    EXPECT_EQ(window().title, "Opening Database");
    EXPECT_EQ(window().subTitle, "Opening - Demo DB");

    progress.HideProgress();
    EXPECT_FALSE(window().shown);
    EXPECT_TRUE(window().mayLoseFocus);

    progress.SetTitle("Again");
    EXPECT_TRUE(window().shown);
    EXPECT_FALSE(window().mayLoseFocus);
    EXPECT_EQ(window().showCount, 2);
}

TEST_F(ProgressTest, InstalledWindowReceivesTheReports) {
    auto installed = std::make_unique<THeadlessProgressWindow>();
    const THeadlessProgressWindow* real = installed.get();
    progress.SetWindow(std::move(installed));
    EXPECT_EQ(&progress.Window(), real);
    progress.SetMaximum(4);
    progress.SetPosition(1);
    progress.SetStatus("step");
    EXPECT_EQ(real->percentage, "25%");
    EXPECT_EQ(real->status, "step");
    progress.SetWindow(nullptr); // ignored: there is always a window
    EXPECT_EQ(&progress.Window(), real);
}

} // namespace
