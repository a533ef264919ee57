#include "exchange/ExportFile.h"

#include "app/PalvaneError.h"

#include <QSaveFile>

namespace ExportFile {

void Write(const QString& fileName, const QByteArray& bytes) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EPalvaneError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()),
            QStringLiteral("EFCreateError"));
}

QByteArray ToLatin1Xml(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.unicode() <= 0xFF) {
            bytes.append(static_cast<char>(ch.unicode()));
            continue;
        }
        char32_t code = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(ch, text.at(++i));
        bytes.append("&#").append(QByteArray::number(static_cast<uint>(code))).append(';');
    }
    return bytes;
}

} // namespace ExportFile
