#pragma once

#include <QLabel>

// A one-line label that ends in "…" when its text is wider than the label, with the whole
// text as its tool tip; it never widens its pane. text() stays the whole text.
class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as painted now.
    QString ShownText() const;
    // The tool tip shown on hovering: the whole text when it is cut, else none.
    QString ToolTipText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
