/*
 * Turns cells into CSV text. Cell guards formula-like text and adds quotes where needed, Row joins
 * cells, and Document ends each row with CR LF after the UTF-8 byte order mark.
 */
#include "exchange/CsvWriter.h"

QChar TCsvWriter::SeparatorFor(const QLocale& locale) {
    // A comma decimal point would otherwise clash with a comma separator inside numbers.
    return locale.decimalPoint() == QLatin1String(",") ? QLatin1Char(';') : QLatin1Char(',');
}

bool TCsvWriter::LooksLikeFormula(const QString& text) {
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

QString TCsvWriter::Cell(const QString& text, QChar separator) {
    // The apostrophe goes in before quoting, so it ends up inside the quotes. Example: a"b becomes
    // "a""b".
    QString cell = LooksLikeFormula(text) ? QLatin1Char('\'') + text : text;
    if (cell.contains(separator) || cell.contains(QLatin1Char('"')) ||
        cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r'))) {
        cell.replace(QLatin1Char('"'), QLatin1String("\"\""));
        cell = QLatin1Char('"') + cell + QLatin1Char('"');
    }
    return cell;
}

QString TCsvWriter::Row(const QStringList& cells, QChar separator) {
    QString row;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            row += separator;
        row += Cell(cells[i], separator);
    }
    return row;
}

QByteArray TCsvWriter::Document(const QList<QStringList>& rows, QChar separator) {
    QString text;
    for (const QStringList& row : rows)
        text += Row(row, separator) + QLatin1String("\r\n");
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
