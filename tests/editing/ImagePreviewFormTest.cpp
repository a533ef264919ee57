#include "editing/ImagePreviewForm.h"

#include "support/TestEnvironment.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(ImagePreviewFormTest, WindowFitsThePictureAtItsOwnSize) {
    const QString fileName = TestEnvironment::NewFolder("pictures") + "/wide.jpg";
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(fileName, "JPG"));

    TImagePreviewForm form;
    form.LoadImage(fileName);
    EXPECT_EQ(form.windowTitle(), "Picture Preview");
    EXPECT_EQ(form.ImageSize(), QSize(100, 50));
    EXPECT_EQ(form.minimumSize(), QSize(114, 82));
    EXPECT_EQ(form.size(), QSize(114, 82));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
}

TEST(ImagePreviewFormTest, AFileThatIsNoPictureLeavesAnEmptyArea) {
    TImagePreviewForm form;
    form.LoadImage(TestEnvironment::Root() + "missing.jpg");
    EXPECT_TRUE(form.ImageSize().isEmpty());
    EXPECT_EQ(form.minimumSize(), QSize(14, 32));
}
