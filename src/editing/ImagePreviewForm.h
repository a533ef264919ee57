#pragma once

#include <QDialog>

class QLabel;

// "Picture Preview": one image file at its own size, centred on white inside a thin
// frame. The window cannot be made smaller than the picture needs.
class TImagePreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TImagePreviewForm(QWidget* parent = nullptr);

    // Loads the file; a file that is missing or not a picture leaves the area empty.
    void LoadImage(const QString& fileName);
    QSize ImageSize() const;

private:
    QLabel* m_image;
};

// Shows the file modally in a fresh preview window.
int ShowImagePreview(const QString& fileName, QWidget* parent = nullptr);
