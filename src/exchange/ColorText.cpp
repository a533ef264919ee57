/*
 * Converts colours to text and back. Named colours become their cl names, and any other value
 * becomes '$' followed by eight upper-case hex digits. ToColor accepts the names in any case, '$'
 * hex and plain decimal, and only values up to LargestColor.
 */
#include "exchange/ColorText.h"

#include <array>
#include <utility>

namespace ColorText {

namespace {

struct TNamedColor {
    quint32 value;
    const char* name;
};

// Both lookups scan this table in order. No value or name appears twice, so each colour has one
// name.
constexpr std::array<TNamedColor, 20> Names{{
    {0x000000, "clBlack"}, {0x000080, "clMaroon"},     {0x008000, "clGreen"},
    {0x008080, "clOlive"}, {0x800000, "clNavy"},       {0x800080, "clPurple"},
    {0x808000, "clTeal"},  {0x808080, "clGray"},       {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},   {0x00FF00, "clLime"},       {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},  {0xFF00FF, "clFuchsia"},    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"}, {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"}, {0xA4A0A0, "clMedGray"},
}};

constexpr quint32 LargestColor = 0x00FFFFFF;

} // namespace

QString FromColor(quint32 color) {
    for (const auto& [value, name] : Names) {
        if (value == color)
            return QString::fromLatin1(name);
    }
    // Example: 0x123456 becomes "$00123456". toUpper changes only the hex letters.
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

bool ToColor(const QString& text, quint32& color) {
    const QString trimmed = text.trimmed();
    for (const auto& [value, name] : Names) {
        if (trimmed.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            color = value;
            return true;
        }
    }
    bool ok = false;
    qulonglong value = 0;
    if (trimmed.startsWith(QLatin1Char('$'))) {
        const QString digits = trimmed.mid(1);
        // More than eight hex digits, or a '$' alone, leaves ok false.
        if (!digits.isEmpty() && digits.size() <= 8)
            value = digits.toULongLong(&ok, 16);
    } else if (!trimmed.isEmpty() && trimmed.front().isDigit()) {
        // Decimal text must start with a digit, so "+5" and "-5" are refused.
        value = trimmed.toULongLong(&ok, 10);
    }
    // A value above LargestColor, such as "$01000000", is refused and color is left unchanged.
    if (!ok || value > LargestColor)
        return false;
    color = quint32(value);
    return true;
}

} // namespace ColorText
