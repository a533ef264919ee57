#pragma once

#include <QDialog>

class QLabel;

// "Picture Preview": one image file at its own size, centred on white inside a thin
// frame; a picture larger than the screen is scaled down to fit it. The window cannot be
// made smaller than the picture needs, nor so narrow that its caption is cut.
class TImagePreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TImagePreviewForm(QWidget* parent = nullptr);

    // Loads the file; a file that is missing, not a picture or no regular file leaves the
    // area empty.
    void LoadImage(const QString& fileName);
    // The size the picture is shown at.
    QSize ImageSize() const;

private:
    QLabel* m_image;
};

// Shows the file modally in a fresh preview window.
int ShowImagePreview(const QString& fileName, QWidget* parent = nullptr);
