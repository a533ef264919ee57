#pragma once

#include <QString>

#include <vector>

class TPlayerInfo;

// The phone list the grid prints: number, name, phone, cellular phone and e-mail of each
// listed player, in the order given, as an HTML table.
class TPlayerGridPrintPage {
public:
    static QString Html(const std::vector<const TPlayerInfo*>& players);
    // "~print.html" in the data root.
    static QString FileName();
    // Writes the page (UTF-8). Throws EPalvaneError when the file could not be written.
    static void Write(const QString& fileName, const std::vector<const TPlayerInfo*>& players);
};
