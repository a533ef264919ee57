#pragma once

#include <QStyledItemDelegate>

// Rows of the player grid as high as the font's tallest letters: the default height cuts
// the ring of Å and the dots of Ö.
class TPlayerGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row height for a font: its full height with the marks above capitals, plus room.
    static int RowHeight(const QFont& font);
};
