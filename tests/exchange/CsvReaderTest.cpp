/*
 * Tests the CSV path in both directions. TCsvFormat::Detect picks the separator and encoding from
 * raw bytes, TCsvReader turns a device into rows of cells, and TCsvWriter quotes cells and builds
 * whole documents. The reading cases feed Detect's result straight into the reader, as an import
 * would. The last test reads back what the writer wrote.
 */
#include "exchange/CsvFormat.h"
#include "exchange/CsvReader.h"
#include "exchange/CsvWriter.h"

#include "ExchangeFixture.h"

#include <QBuffer>
#include <QFile>

using namespace ExchangeTest;

namespace {

// QBuffer needs a writable array, hence the copy. Rows are collected until Next reports no more.
QList<QStringList> ReadAll(const QByteArray& bytes, char separator, TCsvEncoding encoding) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TCsvReader reader(buffer, separator, encoding);
    QList<QStringList> rows;
    QStringList cells;
    while (reader.Next(cells))
        rows.append(cells);
    return rows;
}

struct TFileCase {
    const char* name;
    QByteArray bytes;
    char separator;
    TCsvEncoding encoding;
    QList<QStringList> rows;
};

} // namespace

// Files as spreadsheets and address books save them: each is detected and read as written.
TEST(CsvReader, ReadsFilesAsSpreadsheetsWriteThem) {
    // The UTF-8 and Windows-1252 cases both expect this name, though they spell it with different
    // bytes.
    const QString umlaut = QString::fromUtf8("Åsa");
    // Each case covers one quirk: a quoted separator, a dropped byte order mark, quoted line
    // breaks with doubled quotes, a Windows-1252 euro byte, kept spaces with a skipped blank line,
    // and a last row with no line end.
    const QList<TFileCase> cases = {
        {"LibreOffice, semicolons, CR LF",
         "Last name;First name;Birthday\r\nBerg;\"Anna; Lisa\";12.03.2010\r\n", ';',
         TCsvEncoding::Utf8,
         {{"Last name", "First name", "Birthday"}, {"Berg", "Anna; Lisa", "12.03.2010"}}},
        {"UTF-8 with a byte order mark",
         "\xEF\xBB\xBFSurname,Given name\r\n\xC3\x85sa,Bo\r\n", ',', TCsvEncoding::Utf8,
         {{"Surname", "Given name"}, {umlaut, "Bo"}}},
        {"quoted line break and doubled quotes",
         "Name,Street\n\"Berg\",\"Storgatan 1\nflat \"\"B\"\"\"\nLind,Ön\n", ',',
         TCsvEncoding::Utf8,
         {{"Name", "Street"}, {"Berg", "Storgatan 1\nflat \"B\""}, {"Lind", QString::fromUtf8("Ön")}}},
        {"Latin-1 (Windows-1252) with a euro sign",
         "Name;City\r\n\xC5sa;G\xF6teborg \x80\r\n", ';', TCsvEncoding::Windows1252,
         {{"Name", "City"}, {umlaut, QString::fromUtf8("Göteborg €")}}},
        {"tabs, spaces kept, empty cells and a blank line",
         "Last\tFirst\tNo\n Berg \t\t7\n\nLind\tBo\t\n", '\t', TCsvEncoding::Utf8,
         {{"Last", "First", "No"}, {" Berg ", "", "7"}, {"Lind", "Bo", ""}}},
        {"no line end at the end, last cell quoted", "a,b\n1,\"2\"", ',', TCsvEncoding::Utf8,
         {{"a", "b"}, {"1", "2"}}},
    };
    for (const TFileCase& file : cases) {
        SCOPED_TRACE(file.name);
        const TCsvFormat format = TCsvFormat::Detect(file.bytes);
        EXPECT_EQ(format.separator, file.separator);
        EXPECT_EQ(int(format.encoding), int(file.encoding));
        EXPECT_EQ(ReadAll(file.bytes, format.separator, format.encoding), file.rows);
    }
}

// What a hostile or broken file holds gets a clear message or is read as text.
TEST(CsvReader, HostileInputIsReadOrRefusedClearly) {
    // A NUL byte and control characters inside a cell are read as they are.
    const QList<QStringList> rows = ReadAll(QByteArray("a,b\nx\0y,\x01\x1b\n", 11), ',',
                                            TCsvEncoding::Utf8);
    ASSERT_EQ(rows.size(), 2);
    // The explicit length of 11 keeps the NUL byte that a plain C string would stop at, and the
    // cell comes back with all three characters.
    EXPECT_EQ(rows[1][0], QString::fromLatin1("x\0y", 3));

    // A line of 10 MB stops the reading with a message, before it takes the memory.
    QByteArray longLine = "a,b\n1,";
    // The limit is reached while reading row 2, and the error message names that row.
    longLine += QByteArray(10 * 1024 * 1024, 'x');
    longLine += "\n";
    try {
        ReadAll(longLine, ',', TCsvEncoding::Utf8);
        ADD_FAILURE() << "a 10 MB row was read";
    } catch (const EPalvaneError& error) {
        EXPECT_TRUE(error.Message().startsWith("Row 2 of the file is longer than Palvane reads"))
            << error.Message().toStdString();
    }
    // So does an open quote that never closes, and a row of a million separators.
    EXPECT_THROW(ReadAll("a\n\"" + QByteArray(3 * 1024 * 1024, 'y'), ',', TCsvEncoding::Utf8),
                 EPalvaneError);
    // A million commas make one row of a million and one empty cells, which the reader also
    // refuses.
    EXPECT_THROW(ReadAll(QByteArray(1000 * 1000, ','), ',', TCsvEncoding::Utf8), EPalvaneError);

    // Text Palvane does not read is named.
    EXPECT_THROW(TCsvFormat::Detect("\xFF\xFEL\0a\0s\0t\0"), EPalvaneError);
    // These seven bytes begin like a binary archive; Detect refuses them instead of guessing a
    // separator.
    EXPECT_THROW(TCsvFormat::Detect(QByteArray("PK\x03\x04\0\0\0", 7)), EPalvaneError);
}

TEST(CsvReader, ADeviceThatGivesOneByteAtATimeStillLosesTheMark) {
    const QString file = TestEnvironment::NewFolder("csv") + "/bom.csv";
    WriteFile(file, "\xEF\xBB\xBF" "a;b\r\n1;2\r\n");
    QFile device(file);
    // Unbuffered reading hands the reader bytes in small pieces, yet the three-byte mark must
    // still be dropped rather than glued to the first cell. Row() counts the rows read so far.
    ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    TCsvReader reader(device, ';', TCsvEncoding::Utf8);
    QStringList cells;
    ASSERT_TRUE(reader.Next(cells));
    EXPECT_EQ(cells, QStringList({"a", "b"}));
    EXPECT_EQ(reader.Row(), 1);
}

TEST(CsvWriter, QuotesAsTheStandardSaysAndKeepsFormulasFromRunning) {
    const QChar comma(',');
    const struct {
        QString text;
        QString written;
    } cases[] = {
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+46 70 1", "'+46 70 1"},
        {"-2", "'-2"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"a=b", "a=b"},
    };
    // A cell starting with =, +, -, @, a tab or a carriage return gets a leading apostrophe. A
    // cell holding the separator, a quote or a line break is then quoted with its quotes doubled,
    // so =HYPERLINK("x") gets both. An = that is not first leaves the cell unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(TCsvWriter::Cell(c.text, comma), c.written) << c.text.toStdString();
    EXPECT_EQ(TCsvWriter::Cell("a;b", QChar(';')), "\"a;b\"");

    // A document starts with the UTF-8 byte order mark and ends every row, the last one included,
    // with CR LF.
    const QByteArray document = TCsvWriter::Document({{"A", "B"}, {"1", "x,y"}}, comma);
    EXPECT_EQ(document, QByteArray("\xEF\xBB\xBF" "A,B\r\n1,\"x,y\"\r\n"));

    // German and Swedish locales get semicolons, and US English gets commas.
    EXPECT_EQ(TCsvWriter::SeparatorFor(QLocale(QLocale::German)), QChar(';'));
    EXPECT_EQ(TCsvWriter::SeparatorFor(QLocale(QLocale::Swedish)), QChar(';'));
    EXPECT_EQ(TCsvWriter::SeparatorFor(QLocale(QLocale::English, QLocale::UnitedStates)),
              QChar(','));
}

TEST(CsvWriter, WhatItWritesIsReadBackTheSame) {
    const QList<QStringList> rows = {{"Name", "Note"},
                                     {"=1+2", "line\r\nbreak, \"quoted\""},
                                     {QString::fromUtf8("Ärlig"), "-"}};
    for (const QChar separator : {QChar(','), QChar(';')}) {
        const QByteArray bytes = TCsvWriter::Document(rows, separator);
        const TCsvFormat format = TCsvFormat::Detect(bytes);
        // Detect finds the separator the writer chose, for commas and semicolons alike.
        EXPECT_EQ(format.separator, separator.toLatin1());
        const QList<QStringList> read = ReadAll(bytes, format.separator, format.encoding);
        ASSERT_EQ(read.size(), 3);
        // Read back, the apostrophe stays part of the cell, so =1+2 and - come back as '=1+2 and
        // '-, while the quotes and the CR LF inside a cell survive unchanged.
        EXPECT_EQ(read[1][0], "'=1+2"); // as the spreadsheet shows it: text
        EXPECT_EQ(read[1][1], rows[1][1]);
        EXPECT_EQ(read[2], QStringList({QString::fromUtf8("Ärlig"), "'-"}));
    }
}
