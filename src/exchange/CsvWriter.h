#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// Writes CSV as RFC 4180 has it, for spreadsheets: UTF-8 with a byte order mark, rows
// ended by CR LF, a cell quoted when it holds the separator, a quote or a line break.
// A cell that begins with '=', '+', '-', '@', a tab or a carriage return is written
// with an apostrophe before it, so a spreadsheet shows it as text instead of running it
// as a formula; the reader takes that apostrophe off again (TCsvPlayerFields::PlainText).
class TCsvWriter {
public:
    // Comma, or semicolon where the locale writes decimals with a comma.
    static QChar SeparatorFor(const QLocale& locale);
    // One cell as it goes into the file.
    static QString Cell(const QString& text, QChar separator);
    static QString Row(const QStringList& cells, QChar separator);
    // The byte order mark and the rows.
    static QByteArray Document(const QList<QStringList>& rows, QChar separator);
    // True for a text that a spreadsheet would take for a formula.
    static bool LooksLikeFormula(const QString& text);
};
