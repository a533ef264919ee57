#pragma once

#include <QtGlobal>

// The border drawn around a report page's header. Every field starts at zero.
class TBorderOptions {
public:
    bool Visible = false;
    int Width = 0;    // pixels, 0 to 10
    quint8 Style = 0; // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 clear, 6 inside frame
    quint32 Color = 0; // 0x00BBGGRR
};
