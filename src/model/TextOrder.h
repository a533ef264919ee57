#pragma once

#include <QCollator>
#include <QLocale>

#include <algorithm>

// The order names are listed in: the collation of the user's locale. A system that has
// only the C or POSIX locale would sort by code point (Å, Ö and É after Z), so it gets
// the language-neutral root collation instead.
class TTextOrder {
public:
    // The locale whose collation orders lists.
    static QLocale Locale();
    static QCollator Collator(Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);

    // Stable sort of a short list by the text textOf gives for each element.
    template <class TList, class TTextOf> static void Sort(TList& list, TTextOf textOf) {
        const QCollator collator = Collator();
        std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
            return collator.compare(textOf(a), textOf(b)) < 0;
        });
    }
};
