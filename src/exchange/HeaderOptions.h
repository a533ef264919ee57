#pragma once

#include <QtGlobal>

// The header text of a report page. Every field starts at zero.
class THeaderOptions {
public:
    bool Visible = false;
    quint8 Alignment = 0; // 0 left, 1 right, 2 centre
    quint8 Style = 0;     // 0 normal, 1 bold, 2 italic
    quint32 Color = 0;    // 0x00BBGGRR
};
