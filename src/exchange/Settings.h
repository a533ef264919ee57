#pragma once

#include "model/ColumnData.h"

#include <QString>

// The player grid's column layout files: "Data/xml/MVPGS<kind>.xml" below the data root
// (the program uses the kind "user"), with the shipped "Data/xml/MVPGSDefault.xml" to
// fall back on.
class TSettings {
public:
    // Empties the list and fills it from the layout file of the kind; a missing,
    // unreadable or malformed file gives the default layout instead. When neither can be
    // read the list stays empty.
    void ReadColumnLayout(TColumnList& list, const QString& kind);
    // Replaces the layout file of the kind with the list, in list order. A hidden column
    // (visible "0") is written with position 100. Throws EPalvaneError on failure.
    void WriteColumnLayout(const TColumnList& list, const QString& kind);

    static QString LayoutFile(const QString& kind);
    static QString DefaultLayoutFile();
};
