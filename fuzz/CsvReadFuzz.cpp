// A CSV file as the player import reads it: any bytes give rows or a clear error.

#include "FuzzSupport.h"

#include "exchange/CsvFormat.h"
#include "exchange/CsvPlayerFields.h"
#include "exchange/CsvReader.h"
#include "platform/PalvaneError.h"

#include <QBuffer>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TCsvFormat format;
    try {
        format = TCsvFormat::Detect(bytes.left(TCsvFormat::SampleSize));
    } catch (const EPalvaneError&) {
        // Refused as no text: the dialog says so. The reader must still cope.
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        TCsvReader reader(buffer, format.separator, format.encoding);
        QStringList cells;
        bool first = true;
        while (reader.Next(cells)) {
            if (first)
                TCsvPlayerFields::Map(cells);
            first = false;
            for (const QString& cell : cells) {
                int year = 0, month = 0, day = 0;
                TCsvPlayerFields::ParseDate(TCsvPlayerFields::PlainText(cell),
                                            TCsvPlayerFields::MonthFirst, year, month, day);
                TCsvPlayerFields::Folded(cell);
            }
        }
    } catch (const EPalvaneError&) {
        // A row too long: reported, as the program does.
    }
    return 0;
}
