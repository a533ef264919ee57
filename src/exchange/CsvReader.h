#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>

class QIODevice;
struct csv_parser;

// How the bytes of a CSV file become text.
enum class TCsvEncoding { Utf8, Windows1252, Latin1 };

// Reads the rows of a CSV file (RFC 4180, as spreadsheets write it) with libcsv, a piece
// at a time, so a file of any size is read in little memory. Quoted cells keep their
// separators, quotes and line breaks; blank lines are passed over; a UTF-8 byte order mark
// at the start is left out. A row longer than MaxRowBytes or with more than MaxColumns
// cells stops the reading with EPalvaneError ("ECsvError"): nothing a club's list needs
// comes near, and a damaged or hostile file must not take the memory.
class TCsvReader {
public:
    static constexpr qsizetype MaxRowBytes = qsizetype(1) << 20;
    static constexpr int MaxColumns = 1000;

    // Reads from the device's current position; the device must stay open.
    TCsvReader(QIODevice& device, char separator, TCsvEncoding encoding);
    ~TCsvReader();
    TCsvReader(const TCsvReader&) = delete;
    TCsvReader& operator=(const TCsvReader&) = delete;

    // The next row's cells; false at the end of the file.
    bool Next(QStringList& cells);
    // The number of the row Next gave last, from 1 (blank lines not counted).
    int Row() const { return m_row; }
    // The bytes read from the device so far.
    qint64 BytesRead() const { return m_bytesRead; }

    static QString Decode(QByteArrayView bytes, TCsvEncoding encoding);
    // The name shown for an encoding.
    static QString EncodingName(TCsvEncoding encoding);

    // Called by the parser; not for use.
    void CellRead(const char* data, size_t size);
    void RowEnded();

private:
    [[noreturn]] void TooLong() const;
    QByteArray ReadChunk();
    void ReadMore();

    QIODevice& m_device;
    TCsvEncoding m_encoding;
    std::unique_ptr<csv_parser> m_parser;
    QStringList m_cells; // of the row being read, decoded as they come
    qsizetype m_rowBytes = 0;
    bool m_tooLong = false;
    std::deque<QStringList> m_ready;
    bool m_atStart = true;
    bool m_finished = false;
    int m_row = 0;
    qint64 m_bytesRead = 0;
};
