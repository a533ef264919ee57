#include "exchange/CsvFormat.h"

#include "platform/PalvaneError.h"

#include <QBuffer>
#include <QStringDecoder>

#include <map>

namespace {

// How many rows of the sample split into the first row's number of cells (over one), and
// that number; 0 when the separator splits nothing.
int Agreement(const QByteArray& sample, char separator) {
    QByteArray bytes = sample;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TCsvReader reader(buffer, separator, TCsvEncoding::Latin1);
    QStringList cells;
    std::map<qsizetype, int> counts;
    qsizetype first = -1;
    try {
        for (int row = 0; row < 100 && reader.Next(cells); ++row) {
            if (first < 0)
                first = cells.size();
            ++counts[cells.size()];
        }
    } catch (const EPalvaneError&) {
        // A row too long for this separator: judged by the rows before it.
    }
    if (first <= 1)
        return 0;
    return counts[first] * 1000 + int(qMin<qsizetype>(first, 999));
}

bool ValidUtf8(const QByteArray& sample) {
    // Stateful: a character cut off at the end of the sample is no error.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(sample);
    return !decoder.hasError();
}

} // namespace

TCsvFormat TCsvFormat::Detect(const QByteArray& sample) {
    if (sample.startsWith("\xFF\xFE") || sample.startsWith("\xFE\xFF"))
        throw EPalvaneError(QStringLiteral("The file is saved as UTF-16 text. Save it as CSV "
                                           "(UTF-8 or Windows-1252) and open it again."),
                            QStringLiteral("ECsvError"));
    const qsizetype lineEnd = sample.indexOf('\n');
    if (sample.left(lineEnd < 0 ? sample.size() : lineEnd).contains('\0'))
        throw EPalvaneError(QStringLiteral("The file is no text file (it holds NUL bytes). "
                                           "Choose a file saved as CSV."),
                            QStringLiteral("ECsvError"));
    TCsvFormat format;
    if (sample.startsWith("\xEF\xBB\xBF") || ValidUtf8(sample))
        format.encoding = TCsvEncoding::Utf8;
    else
        format.encoding = TCsvEncoding::Windows1252;
    // The last row of a sample may be cut off; the rows before it decide.
    const qsizetype last = sample.lastIndexOf('\n');
    const QByteArray rows = last > 0 && sample.size() >= SampleSize ? sample.left(last) : sample;
    int best = 0;
    for (const char separator : {',', ';', '\t'}) {
        const int score = Agreement(rows, separator);
        if (score > best) {
            best = score;
            format.separator = separator;
        }
    }
    return format;
}

QString TCsvFormat::SeparatorName(char separator) {
    switch (separator) {
    case ',':
        return QStringLiteral("Comma");
    case ';':
        return QStringLiteral("Semicolon");
    case '\t':
        return QStringLiteral("Tab");
    default:
        return QString(QLatin1Char(separator));
    }
}
