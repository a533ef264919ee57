#pragma once

#include <QIcon>
#include <QString>

class QColor;

// The small images of the record forms: a rounded badge with a letter, one colour for
// each kind of contact, and the picture image.
class TBadgeIcons {
public:
    static QIcon Badge(const QString& letter, const QColor& colour);
    // E-mail, phone, cellular phone, ICQ, fax and homepage each have their own image;
    // other internal types an empty icon.
    static QIcon Contact(const QString& internalType);
    static QIcon Picture();
};
