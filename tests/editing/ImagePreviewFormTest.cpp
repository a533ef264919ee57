#include "editing/ImagePreviewForm.h"

#include "support/TestEnvironment.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QStyle>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString PictureFile(const QString& name, const QSize& size) {
    const QString fileName = TestEnvironment::NewFolder("pictures") + "/" + name;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(image.save(fileName, "JPG"));
    return fileName;
}

// Wide enough for the caption and a close box beside it.
void ExpectWholeCaption(const TImagePreviewForm& form) {
    const int titleBar = form.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    EXPECT_GE(form.minimumWidth(),
              form.fontMetrics().horizontalAdvance("Picture Preview") + 2 * titleBar);
}

} // namespace

TEST(ImagePreviewFormTest, WindowFitsThePictureAtItsOwnSize) {
    TImagePreviewForm form;
    form.LoadImage(PictureFile("wide.jpg", {300, 200}));
    EXPECT_EQ(form.windowTitle(), "Picture Preview");
    EXPECT_EQ(form.ImageSize(), QSize(300, 200));
    EXPECT_EQ(form.minimumSize(), QSize(314, 232));
    EXPECT_EQ(form.size(), QSize(314, 232));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
}

// A small picture still leaves room for the whole caption, not "P...".
TEST(ImagePreviewFormTest, ASmallPictureKeepsTheWholeCaption) {
    TImagePreviewForm form;
    form.LoadImage(PictureFile("small.jpg", {20, 20}));
    EXPECT_EQ(form.ImageSize(), QSize(20, 20));
    EXPECT_EQ(form.minimumHeight(), 52);
    ExpectWholeCaption(form);
}

// A picture larger than the screen is scaled down with its proportions; the window,
// title bar included, lies on the screen.
TEST(ImagePreviewFormTest, ALargePictureFitsTheScreen) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize large(available.width() * 3, available.height() * 2);
    TImagePreviewForm form;
    form.LoadImage(PictureFile("large.jpg", large));
    const QSize shown = form.ImageSize();
    EXPECT_LT(shown.width(), available.width());
    EXPECT_LT(shown.height(), available.height());
    EXPECT_NEAR(double(shown.width()) / shown.height(), double(large.width()) / large.height(),
                0.02);
    EXPECT_EQ(form.minimumSize(), shown + QSize(14, 32));
    const int titleBar = form.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    EXPECT_TRUE(available.contains(QRect(form.pos(), form.size() + QSize(0, titleBar))))
        << form.pos().x() << "," << form.pos().y();
}

TEST(ImagePreviewFormTest, AFileThatIsNoPictureLeavesAnEmptyArea) {
    TImagePreviewForm form;
    form.LoadImage(TestEnvironment::Root() + "missing.jpg");
    EXPECT_TRUE(form.ImageSize().isEmpty());
    EXPECT_EQ(form.minimumHeight(), 32);
    ExpectWholeCaption(form);
}

// A FIFO named as the picture is refused at once instead of waiting for a writer.
TEST(ImagePreviewFormTest, AFifoIsRefusedWithoutBlocking) {
    const QString fifo = TestEnvironment::NewFolder("fifo") + "/picture.jpg";
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    TImagePreviewForm form;
    form.LoadImage(fifo);
    EXPECT_TRUE(form.ImageSize().isEmpty());
}
