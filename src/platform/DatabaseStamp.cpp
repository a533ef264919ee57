#include "platform/DatabaseStamp.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace {
constexpr qint64 MsecsPerDay = 86400000;

// QDate(1899, 12, 30).toJulianDay()
constexpr qint64 EpochJulianDay = 2415019;

// A plain decimal ("45292.5", ',' accepted): digits, '.', ',' and '-' only, as the
// program writes it; blanks, other signs and ISO date-times are not.
template <class Char> bool IsPlainDecimal(const Char* text, qsizetype length, bool& hasComma) {
    // The length limit keeps every accepted text inside the 40-character buffer of
    // ParsePlainDecimal.
    if (length == 0 || length >= 40)
        return false;
    hasComma = false;
    for (qsizetype i = 0; i < length; ++i) {
        const auto c = static_cast<char16_t>(text[i]);
        if (c == u',')
            hasComma = true;
        else if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-'))
            return false;
    }
    return true;
}

bool ParseAscii(const char* text, qsizetype length, double& value) {
    const auto [end, error] = std::from_chars(text, text + length, value);
    // Requiring end at the very end rejects texts such as "45292.5-" or "1-2" that only start as a
    // number.
    return error == std::errc() && end == text + length;
}

// The plain decimal texts the program writes, read without QString::toDouble, whose
// locale handling made reading 100,000 players several times slower.
template <class Char> bool ParsePlainDecimal(const Char* text, qsizetype length, double& value) {
    bool hasComma = false;
    if (!IsPlainDecimal(text, length, hasComma))
        return false;
    // UTF-8 text without a comma is parsed where it lies. Other text is copied, each character
    // narrowed (the check allowed only ASCII) and ',' turned into '.', so "45292,5" parses as
    // 45292.5.
    if constexpr (std::is_same_v<Char, char>) {
        if (!hasComma)
            return ParseAscii(text, length, value);
    }
    char buffer[40];
    for (qsizetype i = 0; i < length; ++i)
        buffer[i] = text[i] == Char(',') ? '.' : static_cast<char>(text[i]);
    return ParseAscii(buffer, length, value);
}
} // namespace

QString TDatabaseStamp::FromDateTime(const QDateTime& moment) {
    if (!moment.isValid())
        return QStringLiteral("0");
    // Example: 1 January 2024 is Julian day 2460311, minus 2415019 gives 45292; noon adds 0.5,
    // written "45292.5".
    const qint64 days = moment.date().toJulianDay() - EpochJulianDay;
    const double fraction = static_cast<double>(moment.time().msecsSinceStartOfDay()) / MsecsPerDay;
    // Fifteen significant digits leave ten decimals after a five-digit day count, finer than one
    // millisecond (about 0.0000000116 day).
    return QString::number(static_cast<double>(days) + fraction, 'g', 15);
}

bool TDatabaseStamp::ParsePlain(const char* text, qsizetype length, double& days) {
    return ParsePlainDecimal(text, length, days) && std::isfinite(days);
}

void TDatabaseStamp::Split(double days, QDate& date, int& msecsOfDay) {
    // Beyond this the milliseconds overflow 64 bits; a column of other numbers may hold it.
    constexpr double Largest = 1e11;
    // 1e11 days times 86400000 is about 8.6e18 ms, just under the qint64 limit of about 9.2e18.
    if (!std::isfinite(days) || std::abs(days) >= Largest) {
        date = QDate();
        msecsOfDay = 0;
        return;
    }
    const qint64 totalMsecs = std::llround(days * MsecsPerDay);
    const qint64 whole = totalMsecs >= 0 ? totalMsecs / MsecsPerDay
                                         : -((-totalMsecs + MsecsPerDay - 1) / MsecsPerDay);
    date = QDate::fromJulianDay(EpochJulianDay + whole);
    msecsOfDay = static_cast<int>(totalMsecs - whole * MsecsPerDay);
}

qint64 TDatabaseStamp::LocalMSecs(double days) {
    constexpr qint64 UnixEpochJulianDay = 2440588;
    // The two epochs are 25569 days apart, so a day number of 25569.0 gives 0 ms.
    return std::llround(days * MsecsPerDay) - (UnixEpochJulianDay - EpochJulianDay) * MsecsPerDay;
}

QDateTime TDatabaseStamp::ToDateTime(const QString& text) {
    double value = 0;
    bool ok = ParsePlainDecimal(text.utf16(), text.size(), value);
    const QString trimmed = ok ? QString() : text.trimmed();
    if (!ok) {
        if (trimmed.isEmpty())
            return {};
        QString decimal = trimmed;
        decimal.replace(QLatin1Char(','), QLatin1Char('.'));
        // This reads what the fast path refused, such as an exponent ("4.5e4") or blanks around
        // the number.
        value = decimal.toDouble(&ok);
    }
    if (!ok || !std::isfinite(value))
        return QDateTime::fromString(trimmed, Qt::ISODate);
    QDate date;
    int msecs = 0;
    Split(value, date, msecs);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(msecs));
}
