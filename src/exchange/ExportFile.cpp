#include "exchange/ExportFile.h"

#include "platform/SafeFileWriter.h"

namespace ExportFile {

void Write(const QString& fileName, const QByteArray& bytes) {
    TSafeFileWriter::WriteFile(fileName, bytes);
}

namespace {

// Latin-1 characters written as they are: all but the controls XML 1.0 forbids.
bool PlainLatin1(char16_t c) {
    return c <= 0xFF && (c >= 0x20 || c == '\t' || c == '\n' || c == '\r');
}

} // namespace

QByteArray ToLatin1Xml(const QString& text) {
    // Runs of ISO-8859-1 characters are converted whole; the rest become references or,
    // when XML cannot hold them at all, are left out.
    QByteArray bytes;
    bytes.reserve(text.size());
    const QStringView view(text);
    qsizetype runFrom = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        const QChar ch = view.at(i);
        if (PlainLatin1(ch.unicode()))
            continue;
        bytes += view.sliced(runFrom, i - runFrom).toLatin1();
        runFrom = i + 1;
        char32_t code = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < view.size() && view.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(ch, view.at(++i));
            runFrom = i + 1;
        } else if (code < 0x20 || ch.isSurrogate() || code == 0xFFFE || code == 0xFFFF) {
            continue; // no character XML 1.0 allows, not even as a reference
        }
        bytes.append("&#").append(QByteArray::number(static_cast<uint>(code))).append(';');
    }
    if (runFrom == 0)
        return view.toLatin1();
    bytes += view.sliced(runFrom).toLatin1();
    return bytes;
}

} // namespace ExportFile
