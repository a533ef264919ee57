#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

// Turns the UTF-8 texts SQLite hands out into QStrings, equal to QString::fromUtf8's.
// ASCII texts, most of them, skip the general decoder. Shared() keeps one QString per
// distinct short text of a query, so a column whose values repeat (city and country
// names, first names) costs one allocation per distinct value instead of one per row.
class TDatabaseQueryText {
public:
    static QString Convert(const char* text, qsizetype length);
    QString Shared(const char* text, qsizetype length);

    // Longer texts are rarely repeated; past the count, new texts are no longer kept.
    static constexpr qsizetype MaxSharedLength = 40;
    static constexpr std::size_t MaxSharedTexts = 4096;

private:
    struct THash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>()(text);
        }
    };
    std::unordered_map<std::string, QString, THash, std::equal_to<>> m_texts;
};
