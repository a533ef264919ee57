/*
 * Reads CSV rows on demand. Next calls ReadMore, which feeds 64 KiB chunks of the device to
 * libcsv. libcsv's callbacks reach CellRead and RowEnded, which decode cells and queue finished
 * rows in m_ready for Next to hand out in order. ReadMore throws once a row passes a size limit.
 */
#include "exchange/CsvReader.h"

#include "platform/PalvaneError.h"

#include <QIODevice>
#include <QStringDecoder>

#include <csv.h>

namespace {

constexpr qint64 kChunk = 64 * 1024;

void CellCallback(void* data, size_t size, void* reader) {
    static_cast<TCsvReader*>(reader)->CellRead(static_cast<const char*>(data), size);
}

void RowCallback(int, void* reader) {
    static_cast<TCsvReader*>(reader)->RowEnded();
}

// Spaces around a cell belong to it (RFC 4180); libcsv would drop them.
int NoSpace(unsigned char) {
    return 0;
}

// Windows-1252 at 0x80 to 0x9F; 0 where the code page has no character (kept as Latin-1).
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

[[noreturn]] void Fail(const QString& message) {
    throw EPalvaneError(message, QStringLiteral("ECsvError"));
}

} // namespace

TCsvReader::TCsvReader(QIODevice& device, char separator, TCsvEncoding encoding)
    : m_device(device), m_encoding(encoding), m_parser(std::make_unique<csv_parser>()) {
    if (csv_init(m_parser.get(), 0) != 0)
        Fail(QStringLiteral("The CSV reader could not start."));
    csv_set_delim(m_parser.get(), static_cast<unsigned char>(separator));
    csv_set_space_func(m_parser.get(), NoSpace);
}

TCsvReader::~TCsvReader() {
    csv_free(m_parser.get());
}

void TCsvReader::CellRead(const char* data, size_t size) {
    if (m_tooLong)
        return;
    // Each cell counts one byte more for its separator, so a row of many empty cells still grows
    // toward MaxRowBytes.
    m_rowBytes += qsizetype(size) + 1;
    // Past a limit, the rest of the row is skipped; m_tooLong stays set, and ReadMore throws when
    // the chunk is done.
    if (m_rowBytes > MaxRowBytes || m_cells.size() >= MaxColumns) {
        m_tooLong = true;
        return;
    }
    m_cells.append(Decode(QByteArrayView(data ? data : "", qsizetype(size)), m_encoding));
}

void TCsvReader::RowEnded() {
    // A row that went over a limit is never queued, so Next cannot hand out its cut-off cells.
    if (!m_tooLong)
        m_ready.push_back(std::move(m_cells));
    m_cells.clear();
    m_rowBytes = 0;
}

void TCsvReader::TooLong() const {
    // Example: if Next gave row 5 and 2 rows are waiting, the failing row is numbered 8.
    const int row = m_row + int(m_ready.size()) + 1;
    Fail(QStringLiteral("Row %1 of the file is longer than Palvane reads (%2 cells or 1 MB "
                        "in one row). Is this a CSV file?")
             .arg(row)
             .arg(MaxColumns));
}

QByteArray TCsvReader::ReadChunk() {
    QByteArray chunk(kChunk, Qt::Uninitialized);
    const qint64 got = m_device.read(chunk.data(), kChunk);
    if (got < 0)
        Fail(QStringLiteral("The file could not be read: %1").arg(m_device.errorString()));
    // got is 0 at the end of the device, which leaves the chunk empty and tells ReadMore the file
    // is over.
    chunk.truncate(got);
    m_bytesRead += got;
    return chunk;
}

void TCsvReader::ReadMore() {
    QByteArray chunk = ReadChunk();
    bool end = chunk.isEmpty();
    if (m_atStart) {
        m_atStart = false;
        // A device may hand out fewer bytes than the mark has.
        while (!end && chunk.size() < 3) {
            const QByteArray more = ReadChunk();
            end = more.isEmpty();
            chunk += more;
        }
        if (chunk.startsWith("\xEF\xBB\xBF"))
            chunk.remove(0, 3);
    }
    // csv_parse returns the number of bytes it took; fewer than given means libcsv stopped with an
    // error.
    if (!chunk.isEmpty() && csv_parse(m_parser.get(), chunk.constData(), size_t(chunk.size()),
                                      CellCallback, RowCallback, this) != size_t(chunk.size()))
        Fail(QStringLiteral("The file could not be read as CSV: %1")
                 .arg(QString::fromLatin1(csv_strerror(csv_error(m_parser.get())))));
    if (end) {
        // csv_fini ends a last row that has no line break after it, and m_finished stops Next from
        // reading any further.
        csv_fini(m_parser.get(), CellCallback, RowCallback, this);
        m_finished = true;
    }
    // A cell still open counts too: one without end must not grow without bound.
    if (m_tooLong || m_rowBytes + qsizetype(m_parser->entry_pos) > MaxRowBytes)
        TooLong();
}

bool TCsvReader::Next(QStringList& cells) {
    while (m_ready.empty() && !m_finished)
        ReadMore();
    if (m_ready.empty())
        return false;
    cells = std::move(m_ready.front());
    m_ready.pop_front();
    ++m_row;
    return true;
}

QString TCsvReader::Decode(QByteArrayView bytes, TCsvEncoding encoding) {
    switch (encoding) {
    case TCsvEncoding::Utf8:
        return QString::fromUtf8(bytes);
    case TCsvEncoding::Latin1:
        return QString::fromLatin1(bytes);
    case TCsvEncoding::Windows1252:
        break;
    }
    QString text = QString::fromLatin1(bytes);
    // Bytes 0x80 to 0x9F are looked up at index ch - 0x80; a zero entry leaves the Latin-1
    // character in place.
    for (QChar& ch : text)
        if (ch.unicode() >= 0x80 && ch.unicode() < 0xA0)
            if (const char16_t mapped = kWindows1252[ch.unicode() - 0x80])
                ch = QChar(mapped);
    return text;
}

QString TCsvReader::EncodingName(TCsvEncoding encoding) {
    switch (encoding) {
    case TCsvEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TCsvEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case TCsvEncoding::Latin1:
        return QStringLiteral("ISO-8859-1 (Latin-1)");
    }
    return QString();
}
