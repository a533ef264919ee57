#pragma once

#include "exchange/CsvReader.h"

#include <QByteArray>
#include <QString>

// The separator and encoding of a CSV file, as found in its first bytes.
class TCsvFormat {
public:
    char separator = ',';
    TCsvEncoding encoding = TCsvEncoding::Utf8;

    // How much of the file Detect wants to see.
    static constexpr qsizetype SampleSize = 64 * 1024;

    // The separator (comma, semicolon or tab) that splits the sample's rows into the same
    // number of cells most often; the encoding UTF-8 when the sample has a UTF-8 byte order
    // mark or is valid UTF-8, else Windows-1252. Throws EPalvaneError ("ECsvError") for a
    // sample that is no text Palvane reads (UTF-16, or NUL bytes in its first line).
    static TCsvFormat Detect(const QByteArray& sample);

    // The name shown for a separator.
    static QString SeparatorName(char separator);
};
