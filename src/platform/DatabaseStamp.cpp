#include "platform/DatabaseStamp.h"

#include <charconv>
#include <cmath>

namespace {
constexpr qint64 MsecsPerDay = 86400000;

qint64 EpochJulianDay() {
    return QDate(1899, 12, 30).toJulianDay();
}

// The plain decimal texts the program writes, read without QString::toDouble, whose
// locale handling made reading 100,000 players several times slower. Anything else
// (signs, blanks, ISO date-times) is left to the general path.
bool ParsePlainDecimal(const QString& text, double& value) {
    char buffer[40];
    const qsizetype length = text.size();
    if (length == 0 || length >= qsizetype(sizeof buffer))
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u',')
            buffer[i] = '.';
        else if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'-')
            buffer[i] = static_cast<char>(c);
        else
            return false;
    }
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

QDateTime TDatabaseStamp::ToDateTime(const QString& text) {
    double value = 0;
    bool ok = ParsePlainDecimal(text, value);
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
    const qint64 totalMsecs = std::llround(value * MsecsPerDay);
    const qint64 days = totalMsecs >= 0 ? totalMsecs / MsecsPerDay
                                        : -((-totalMsecs + MsecsPerDay - 1) / MsecsPerDay);
    const qint64 msecs = totalMsecs - days * MsecsPerDay;
    return QDateTime(QDate::fromJulianDay(EpochJulianDay() + days),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}
