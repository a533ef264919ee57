#include "editing/ImagePreviewForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Room for the frame and the margins around the picture.
constexpr int ExtraWidth = 14;
constexpr int ExtraHeight = 32;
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
    const QPixmap picture(fileName);
    m_image->setPixmap(picture);
    const QSize size = picture.size().expandedTo(QSize(0, 0)) + QSize(ExtraWidth, ExtraHeight);
    setMinimumSize(size);
    resize(size);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size);
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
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
