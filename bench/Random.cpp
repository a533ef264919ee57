#include "Random.h"

int TRandom::Between(int low, int high) {
    if (high <= low)
        return low;
    const std::uint32_t span = static_cast<std::uint32_t>(high - low) + 1u;
    // The largest multiple of span that fits, so every result is equally likely.
    const std::uint32_t limit = static_cast<std::uint32_t>((0x100000000ull / span) * span - 1u);
    std::uint32_t value = 0;
    do {
        value = static_cast<std::uint32_t>(m_engine());
    } while (value > limit);
    return low + static_cast<int>(value % span);
}
