#pragma once

#include <QString>
#include <QtGlobal>

// The text form of a colour value (0x00BBGGRR): the standard name of a named colour
// ("clBlack", "clRed" ...), otherwise "$" and eight hexadecimal digits ("$00A0B0C0").
namespace ColorText {

QString FromColor(quint32 color);

} // namespace ColorText
