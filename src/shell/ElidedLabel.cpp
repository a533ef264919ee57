/*
 * Paints the text cut to the label's current width while text() keeps the full string. The full
 * string is shown as the tool tip only when the painted text differs from it.
 */
#include "shell/ElidedLabel.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

TElidedLabel::TElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // Its whole width when there is room, down to nothing when there is not.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

QSize TElidedLabel::minimumSizeHint() const {
    // A zero minimum width is what lets a layout shrink the label below the width of its text.
    return QSize(0, QLabel::minimumSizeHint().height());
}

QString TElidedLabel::ShownText() const {
    // Multi-line or wrapping text is never cut, so ShownText reports it unchanged and QLabel
    // paints it.
    if (text().contains(QLatin1Char('\n')) || wordWrap())
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void TElidedLabel::paintEvent(QPaintEvent* event) {
    if (text().contains(QLatin1Char('\n')) || wordWrap() || !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                          ShownText(), foregroundRole());
}

QString TElidedLabel::ToolTipText() const {
    // When nothing is cut, the label's own toolTip() is used, which may be empty.
    return ShownText() != text() ? text() : toolTip();
}

bool TElidedLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QString tip = ToolTipText();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
        // The event is consumed even for an empty tip, hiding any tip still shown, so QLabel never
        // shows toolTip() by itself.
        return true;
    }
    return QLabel::event(event);
}
