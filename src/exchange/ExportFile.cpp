#include "exchange/ExportFile.h"

#include "platform/PalvaneError.h"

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
    // Runs of ISO-8859-1 characters are converted whole; the rest become references.
    QByteArray bytes;
    bytes.reserve(text.size());
    const QStringView view(text);
    qsizetype runFrom = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        const QChar ch = view.at(i);
        if (ch.unicode() <= 0xFF)
            continue;
        bytes += view.sliced(runFrom, i - runFrom).toLatin1();
        char32_t code = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < view.size() && view.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(ch, view.at(++i));
        bytes.append("&#").append(QByteArray::number(static_cast<uint>(code))).append(';');
        runFrom = i + 1;
    }
    if (runFrom == 0)
        return view.toLatin1();
    bytes += view.sliced(runFrom).toLatin1();
    return bytes;
}

} // namespace ExportFile
