#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The player fields a column of an imported CSV file can fill, their names and the
// captions they are known by, and how a cell's text becomes a field's value.
class TCsvPlayerFields {
public:
    enum TField : int {
        Ignore = 0,
        FirstName,
        MiddleName,
        LastName,
        NickName,
        Number,
        Position,
        Street,
        ZipCode,
        State,
        City,
        Country,
        Phone,
        Mobile,
        Email,
        BirthDate,
        BirthYear,
        BirthMonth,
        BirthDay,
        Gender,
        Team,
        FieldCount
    };

    // How a date written with slashes is read: 03/04/2010 is the 3rd of April or the 4th
    // of March.
    enum TDateOrder { DayFirst, MonthFirst };

    // The name the mapping shows ("ignore" for Ignore).
    static QString Name(TField field);
    // A caption without letter case, spaces, dots, hyphens and underscores.
    static QString CaptionKey(const QString& caption);
    // The field a caption names (the grid's own captions, English names and common
    // synonyms); Ignore for one it does not know.
    static TField ForCaption(const QString& caption);
    // The fields for the captions: those the user chose before (remembered, by caption
    // key), else the known ones; a field goes to one column only.
    static QList<TField> Map(const QStringList& captions,
                             const QHash<QString, TField>& remembered = {});
    // The remembered choices as one text for the settings store, and back; what the text
    // does not hold well is left out.
    static QString MemoryText(const QHash<QString, TField>& remembered);
    static QHash<QString, TField> ParseMemory(const QString& text);

    // The cell as the program stores it: the apostrophe the export puts before a
    // formula-like text taken off, control characters as spaces, trimmed.
    static QString PlainText(const QString& cell);
    // Text compared without letter case, accents or repeated spaces.
    static QString Folded(const QString& text);

    enum TDateResult { DateEmpty, DateOk, DateBadFormat, DateImpossible };
    // Reads yyyy-mm-dd, dd.mm.yyyy and, in the order given, dd/mm/yyyy or mm/dd/yyyy.
    static TDateResult ParseDate(const QString& text, TDateOrder order, int& year, int& month,
                                 int& day);
    // For a date with slashes: which orders make a calendar date of it. Both false for
    // any other text.
    static void SlashOrders(const QString& text, bool& dayFirst, bool& monthFirst);

    // The position code of a position text ("Center" or "center"); -1 for none known.
    static int PositionCode(const QString& text);
    // 0 for male, 1 for female ("m", "f" too); -1 for anything else.
    static int GenderCode(const QString& text);
};
