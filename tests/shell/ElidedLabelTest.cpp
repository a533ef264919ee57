/*
 * Checks that TElidedLabel keeps its whole text while showing a version cut with an ellipsis to
 * fit its width, and offers the whole text as a tool tip only while the text is cut.
 */
#include "shell/ElidedLabel.h"

#include <gtest/gtest.h>

namespace {

TEST(ElidedLabelTest, CutsALongTextWithAnEllipsisAndOffersTheWholeTextAsTip) {
    const QString address = QStringLiteral("first.second.third@a-very-long-domain.example.org");
    TElidedLabel label(address);
    label.resize(80, 20);
    EXPECT_EQ(label.text(), address);
    EXPECT_TRUE(label.ShownText().endsWith(QChar(0x2026))) << label.ShownText().toStdString();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.ShownText()), 80);
    EXPECT_EQ(label.ToolTipText(), address);
    // It never asks its pane for more room.
    EXPECT_EQ(label.minimumSizeHint().width(), 0);

    // The width is ten pixels more than the whole text needs, so nothing is cut and the tip
    // becomes empty again.
    label.resize(label.fontMetrics().horizontalAdvance(address) + 10, 20);
    EXPECT_EQ(label.ShownText(), address);
    EXPECT_TRUE(label.ToolTipText().isEmpty());
}

} // namespace
