#pragma once

#include <QString>
#include <QVariantList>

// Statement texts as the program's journal shows them, and the conversion of the id
// texts that records carry. Statements always run with bound values; the SQL literals
// made here are for reading only.
class TSqlText {
public:
    // The statement with each "%d" and "%s" place turned into a bound place '?'.
    static QString Bound(const QString& format);
    // The statement with each place filled by its value written as an SQL literal.
    static QString WithLiterals(const QString& format, const QVariantList& values);
    // A number as it is; a text in single quotes with every inner quote doubled.
    static QString Literal(const QVariant& value);
    // A decimal id text as a number; anything else fails with an "EConvertError".
    static int ToInteger(const QString& text);
};
