#pragma once

#include <QString>
#include <QtGlobal>

// The text form of a colour value (0x00BBGGRR): the standard name of a named colour
// ("clBlack", "clRed" ...), otherwise "$" and eight hexadecimal digits ("$00A0B0C0").
namespace ColorText {

QString FromColor(quint32 color);

// Reads a colour text: a standard name (any letter case), "$" with up to eight
// hexadecimal digits, or a decimal number. False for anything else, the empty text
// included, and for values beyond 0x00FFFFFF (system colours have no value of their own).
bool ToColor(const QString& text, quint32& color);

} // namespace ColorText
