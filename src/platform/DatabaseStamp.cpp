#include "platform/DatabaseStamp.h"

#include <charconv>
#include <cmath>

namespace {
constexpr qint64 MsecsPerDay = 86400000;

qint64 EpochJulianDay() {
    return QDate(1899, 12, 30).toJulianDay();
}

// Copies a plain decimal ("45292.5", ',' accepted) into buffer as '.'-decimal ASCII;
// false for anything else (signs but '-', blanks, ISO date-times, too long).
template <class Char> bool PlainDecimal(const Char* text, qsizetype length, char (&buffer)[40]) {
    if (length == 0 || length >= qsizetype(sizeof buffer))
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        const auto c = static_cast<char16_t>(text[i]);
        if (c == u',')
            buffer[i] = '.';
        else if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'-')
            buffer[i] = static_cast<char>(c);
        else
            return false;
    }
    return true;
}

// The plain decimal texts the program writes, read without QString::toDouble, whose
// locale handling made reading 100,000 players several times slower.
template <class Char> bool ParsePlainDecimal(const Char* text, qsizetype length, double& value) {
    char buffer[40];
    if (!PlainDecimal(text, length, buffer))
        return false;
    const auto [end, error] = std::from_chars(buffer, buffer + length, value);
    return error == std::errc() && end == buffer + length;
}
} // namespace

QString TDatabaseStamp::FromDateTime(const QDateTime& moment) {
    if (!moment.isValid())
        return QStringLiteral("0");
    const qint64 days = moment.date().toJulianDay() - EpochJulianDay();
    const double fraction = static_cast<double>(moment.time().msecsSinceStartOfDay()) / MsecsPerDay;
    return QString::number(static_cast<double>(days) + fraction, 'g', 15);
}

bool TDatabaseStamp::ParsePlain(const char* text, qsizetype length, double& days) {
    return ParsePlainDecimal(text, length, days) && std::isfinite(days);
}

void TDatabaseStamp::Split(double days, QDate& date, int& msecsOfDay) {
    const qint64 totalMsecs = std::llround(days * MsecsPerDay);
    const qint64 whole = totalMsecs >= 0 ? totalMsecs / MsecsPerDay
                                         : -((-totalMsecs + MsecsPerDay - 1) / MsecsPerDay);
    date = QDate::fromJulianDay(EpochJulianDay() + whole);
    msecsOfDay = static_cast<int>(totalMsecs - whole * MsecsPerDay);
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
        value = decimal.toDouble(&ok);
    }
    if (!ok || !std::isfinite(value))
        return QDateTime::fromString(trimmed, Qt::ISODate);
    QDate date;
    int msecs = 0;
    Split(value, date, msecs);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(msecs));
}
