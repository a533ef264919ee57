#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

// A statement written with '?' places, as the store writes them, made ready for libpq:
// the places numbered $1..$n (a '?' inside a quoted text, a quoted name or a comment
// stays as it is) and the values in libpq's arrays. Integers, booleans and real numbers
// go with their types, so the server also knows them where nothing else tells (SELECT ?,
// COALESCE(?, 0)); a boolean goes as the integer 1 or 0, as SQLite keeps it. Texts go
// untyped and take the type of what they meet; a QByteArray goes as binary bytea; a null
// or invalid value is NULL, a null text '' (TDatabaseEngine::BindValue).
class TPostgresParameters {
public:
    // Fails (EDatabaseError) when the count of places and values differ.
    TPostgresParameters(const QString& sql, const QVariantList& values);

    const QByteArray& Statement() const { return m_statement; }
    int Count() const { return static_cast<int>(m_values.size()); }
    const unsigned int* Types() const { return m_types.data(); }
    const char* const* Values() const { return m_pointers.data(); }
    const int* Lengths() const { return m_lengths.data(); }
    const int* Formats() const { return m_formats.data(); }

    // A value as a field of COPY's text format: escaped, \N for NULL, bytes as bytea's
    // hex text; the same text the value would be bound as.
    static QByteArray CopyText(const QVariant& value);

    // The statement with $1..$n for its '?' places, and how many there were.
    static QString NumberPlaces(const QString& sql, int& count);

private:
    void Add(const QVariant& value);
    // The value's bytes as bound, with its type and format (1: binary); isNull for NULL.
    static QByteArray Bytes(const QVariant& value, unsigned int& type, int& format,
                            bool& isNull);

    QByteArray m_statement;
    std::vector<QByteArray> m_values;
    std::vector<unsigned int> m_types;
    std::vector<const char*> m_pointers;
    std::vector<int> m_lengths;
    std::vector<int> m_formats;
};
