/*
 * Draws 16-pixel letter badges as icons and maps the contact types and the picture to fixed
 * letters and colours. Contact and Picture both go through Badge, so a change there affects every
 * image.
 */
#include "editing/BadgeIcons.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>

QIcon TBadgeIcons::Badge(const QString& letter, const QColor& colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(140));
    // The half-pixel offset puts the outline on pixel centres so antialiasing draws it sharp. The
    // border is a darker shade of the fill.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 4, 4);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

QIcon TBadgeIcons::Contact(const QString& internalType) {
    if (internalType == QLatin1String("e-mail"))
        return Badge(QStringLiteral("@"), QColor(0x2a, 0x6f, 0xc9));
    if (internalType == QLatin1String("phone"))
        return Badge(QStringLiteral("T"), QColor(0x3a, 0x8a, 0x3a));
    if (internalType == QLatin1String("cellularphone"))
        return Badge(QStringLiteral("M"), QColor(0x8a, 0x5a, 0x2a));
    if (internalType == QLatin1String("ICQ"))
        return Badge(QStringLiteral("I"), QColor(0x2a, 0x9a, 0x5a));
    if (internalType == QLatin1String("fax"))
        return Badge(QStringLiteral("F"), QColor(0x6a, 0x6a, 0x6a));
    if (internalType == QLatin1String("homepage"))
        return Badge(QStringLiteral("W"), QColor(0xb0, 0x3a, 0x3a));
    // Internal types are compared exactly, case included, so any other spelling gets an empty
    // icon.
    return QIcon();
}

QIcon TBadgeIcons::Picture() {
    return Badge(QStringLiteral("P"), QColor(0x9a, 0x4a, 0xa8));
}
