/*
 * Turns statement formats with %d and %s places into either bound SQL, with each place made '?',
 * or readable text with each place filled by a literal, both found with one shared pattern; it
 * also converts id texts to integers.
 */
#include "store/SqlText.h"

#include "platform/PalvaneError.h"

#include <QRegularExpression>

namespace {
const QRegularExpression& PlacePattern() {
    static const QRegularExpression pattern(QStringLiteral("%[ds]"));
    return pattern;
}
} // namespace

QString TSqlText::Bound(const QString& format) {
    QString sql = format;
    return sql.replace(PlacePattern(), QStringLiteral("?"));
}

QString TSqlText::WithLiterals(const QString& format, const QVariantList& values) {
    QString result;
    qsizetype from = 0;
    qsizetype index = 0;
    auto places = PlacePattern().globalMatch(format);
    while (places.hasNext()) {
        const auto place = places.next();
        result += format.mid(from, place.capturedStart() - from);
        // Places are filled in order, and the letter of a place does not choose the literal's
        // form, the value's type does. A place with no value left stays as written: "id=%d and
        // n=%s" with {5} gives "id=5 and n=%s"; extra values are ignored.
        result += index < values.size() ? Literal(values.at(index)) : place.captured();
        ++index;
        from = place.capturedEnd();
    }
    return result + format.mid(from);
}

QString TSqlText::Literal(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toString();
    case QMetaType::Bool:
        // Booleans are written as 1 and 0.
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    // Every other type is written as quoted text: O'Brien becomes 'O''Brien'.
    QString text = value.toString();
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

int TSqlText::ToInteger(const QString& text) {
    bool ok = false;
    // Blanks around the number are allowed, so " 42 " gives 42; an empty text, a non-decimal text
    // or one outside int range, such as "3000000000", fails.
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        throw EPalvaneError(QStringLiteral("'%1' is not a valid integer value").arg(text),
                            QStringLiteral("EConvertError"));
    return number;
}
