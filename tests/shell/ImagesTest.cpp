/*
 * Checks that every image TDataModule1 names can be drawn from the compiled resources. It covers
 * the large icons requested by name, the full small-icon list in the order of SmallIconNames, the
 * program icons, and the header icons looked up by name.
 */
#include "shell/DataModule1.h"

#include <QIcon>

#include <gtest/gtest.h>

namespace {

// Every image the program names must exist in the compiled resources and draw.
TEST(Images, EveryNamedImageDraws) {
    // The large list is built from the names given here, in this order.
    TDataModule1 images({"management32", "reports32", "statistics32"});
    ASSERT_EQ(images.LargeIconImageList().size(), 3);
    for (const QIcon& icon : images.LargeIconImageList())
        EXPECT_FALSE(icon.pixmap(32, 32).isNull());
    // The small list must have one icon per name in SmallIconNames, so index i names the icon that
    // failed.
    ASSERT_EQ(images.SmallIconImageList().size(), TDataModule1::SmallIconNames().size());
    for (int i = 0; i < images.SmallIconImageList().size(); ++i)
        EXPECT_FALSE(images.SmallIconImageList()[i].pixmap(16, 16).isNull())
            << TDataModule1::SmallIconNames()[i].toStdString();
    for (const char* name : {"palvane", "splash"})
        EXPECT_FALSE(TDataModule1::Icon(name).pixmap(64, 64).isNull()) << name;
    for (const char* name :
         {"ICON_TWOPERSONS_16X16", "ICON_VIEW_REPORT_16X16.BMP", "ICON_STATISTICSONEPIE_16X16"})
        EXPECT_FALSE(TDataModule1::HeaderIcon(name).pixmap(16, 16).isNull()) << name;
    // An empty or unknown header icon name gives a null icon rather than a fallback image.
    EXPECT_TRUE(TDataModule1::HeaderIcon("").isNull());
    EXPECT_TRUE(TDataModule1::HeaderIcon("ICON_UNKNOWN").isNull());
}

} // namespace
