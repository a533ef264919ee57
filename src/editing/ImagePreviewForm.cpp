#include "editing/ImagePreviewForm.h"

#include "editing/PictureHandler.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Room for the frame and the margins around the picture.
constexpr int ExtraWidth = 14;
constexpr int ExtraHeight = 32;
// What a window manager's frame commonly takes beside the title bar.
constexpr int FrameBorder = 4;
} // namespace

TImagePreviewForm::TImagePreviewForm(QWidget* parent)
    : QDialog(parent, Qt::Tool), m_image(new QLabel(this)) {
    setObjectName("ImagePreviewForm");
    setWindowTitle(tr("Picture Preview"));
    m_image->setObjectName("ImageArea");
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setFrameShape(QFrame::Box);
    m_image->setLineWidth(1);
    m_image->setAutoFillBackground(true);
    QPalette palette = m_image->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_image->setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_image);
}

void TImagePreviewForm::LoadImage(const QString& fileName) {
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // Room for the window frame, which is not known before the window shows.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QSize frame(2 * FrameBorder, titleBar + 2 * FrameBorder);
    const QSize extra(ExtraWidth, ExtraHeight);

    QPixmap picture = QPixmap::fromImage(TPictureHandler::Load(fileName));
    // A picture larger than the screen is scaled down, so the whole window, title bar
    // included, stays on the screen.
    const QSize room = available.size() - frame - extra;
    if (!available.isEmpty() && !picture.isNull() &&
        (picture.width() > room.width() || picture.height() > room.height()))
        picture = picture.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
    m_image->setPixmap(picture);

    QSize size = picture.size().expandedTo(QSize(0, 0)) + extra;
    // Wide enough for the whole caption beside the close box.
    const int caption = fontMetrics().horizontalAdvance(windowTitle()) + 3 * titleBar;
    size.setWidth(qMax(size.width(), caption));
    setMinimumSize(size);
    resize(size);
    if (!available.isEmpty()) {
        QRect outer(QPoint(0, 0), size + frame);
        outer.moveCenter(available.center());
        outer.moveTop(qMax(outer.top(), available.top()));
        outer.moveLeft(qMax(outer.left(), available.left()));
        move(outer.topLeft());
    }
}

QSize TImagePreviewForm::ImageSize() const {
    return m_image->pixmap().size();
}

int ShowImagePreview(const QString& fileName, QWidget* parent) {
    TImagePreviewForm form(parent);
    form.LoadImage(fileName);
    return form.exec();
}
