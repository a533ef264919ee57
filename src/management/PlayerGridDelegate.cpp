#include "management/PlayerGridDelegate.h"

#include <QFontMetrics>

QSize TPlayerGridDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(qMax(size.height(), RowHeight(option.font)));
    return size;
}

int TPlayerGridDelegate::RowHeight(const QFont& font) {
    const QFontMetrics metrics(font);
    // Capitals with marks above and letters with tails below, in the grid's own font.
    const int marks = metrics.boundingRect(QStringLiteral("ÅÄÖÉÑÇgjpqy")).height();
    return qMax(metrics.height(), marks) + 4;
}
