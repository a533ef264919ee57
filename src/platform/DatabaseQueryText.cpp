/*
 * Decodes SQLite's UTF-8 cells, taking a Latin-1 shortcut when no byte has its high bit set.
 * Shared looks a short text up by its bytes in a bounded map before decoding it, so repeated
 * values return one stored QString.
 */
#include "platform/DatabaseQueryText.h"

#include <cstdint>
#include <cstring>

namespace {
bool IsAscii(const char* text, qsizetype length) {
    constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
    qsizetype i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        // memcpy reads eight bytes at any alignment; one mask test then checks the high bit of all
        // eight at once.
        std::memcpy(&word, text + i, sizeof word);
        if (word & HighBits)
            return false;
    }
    for (; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) & 0x80)
            return false;
    return true;
}
} // namespace

QString TDatabaseQueryText::Convert(const char* text, qsizetype length) {
    // The empty text stays empty but not null, as fromUtf8 makes it.
    if (length > 0 && IsAscii(text, length))
        return QString::fromLatin1(text, length);
    return QString::fromUtf8(text, length);
}

QString TDatabaseQueryText::Shared(const char* text, qsizetype length) {
    if (length == 0 || length > MaxSharedLength)
        return Convert(text, length);
    const std::string_view key(text, static_cast<std::size_t>(length));
    // The transparent hash and equal_to<> look the bytes up as a string_view, so no std::string is
    // built for a hit.
    const auto found = m_texts.find(key);
    if (found != m_texts.end())
        return found->second;
    QString converted = Convert(text, length);
    // Past the cap, texts are still converted, just not kept.
    if (m_texts.size() < MaxSharedTexts)
        m_texts.emplace(key, converted);
    return converted;
}
