#include "exchange/ColorText.h"

#include <array>
#include <utility>

namespace ColorText {

QString FromColor(quint32 color) {
    static constexpr std::array<std::pair<quint32, const char*>, 20> Names{{
        {0x000000, "clBlack"}, {0x000080, "clMaroon"},     {0x008000, "clGreen"},
        {0x008080, "clOlive"}, {0x800000, "clNavy"},       {0x800080, "clPurple"},
        {0x808000, "clTeal"},  {0x808080, "clGray"},       {0xC0C0C0, "clSilver"},
        {0x0000FF, "clRed"},   {0x00FF00, "clLime"},       {0x00FFFF, "clYellow"},
        {0xFF0000, "clBlue"},  {0xFF00FF, "clFuchsia"},    {0xFFFF00, "clAqua"},
        {0xFFFFFF, "clWhite"}, {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"},
        {0xF0FBFF, "clCream"}, {0xA4A0A0, "clMedGray"},
    }};
    for (const auto& [value, name] : Names) {
        if (value == color)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace ColorText
