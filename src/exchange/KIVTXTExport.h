#pragma once

#include "exchange/KIVExport.h"

#include <QString>

// Writes players to a text file, one line per player with the fields joined by a
// separator the user picks. UTF-8, every line ended by CR LF.
class TKIVTXTExport : public TKIVExport {
public:
    // Writes nothing (no file is created or changed) for an absent or empty list;
    // otherwise replaces the file with the header line and one line per player. Progress
    // may stop it before the file is touched.
    void ExportText(const TPlayerList* players, const QString& separator, const QString& fileName);

    // Always joined with ";": "#;Position;Name;Address;Phone;Email;Cellular".
    static QString HeaderLine();
    // The player's 14 fields joined by the separator, written as they are.
    static QString PlayerLine(const TPlayerInfo& player, const QString& separator);
    // The separator of a choice of the separator list: "<TAB>" a TAB, ";" and "¤"
    // themselves, anything else ";".
    static QString SeparatorFor(const QString& choice);
};
