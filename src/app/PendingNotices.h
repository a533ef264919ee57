#pragma once

#include <QString>
#include <QStringList>

// Things the user must hear about that happen before any window exists (a damaged
// settings file, shipped files that could not be copied). The core records them; the GUI
// start-up shows each one once.
class TPendingNotices {
public:
    // Records the text; a text already waiting is not recorded twice.
    static void Add(const QString& text);
    // The waiting texts in the order they came; they are not given again.
    static QStringList Take();
};
