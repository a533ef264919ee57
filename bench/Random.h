#pragma once

#include <cstdint>
#include <random>
#include <vector>

// A seeded random source whose sequence is the same on every platform and library:
// std::mt19937 is fully specified, the standard distributions are not, so the few
// draws the generator needs are made here by hand.
class TRandom {
public:
    explicit TRandom(std::uint32_t seed) : m_engine(seed) {}

    // A number in [low, high], both included; unbiased (rejection sampling).
    int Between(int low, int high);
    // True with the given chance in percent.
    bool Chance(int percent) { return Between(1, 100) <= percent; }

    template <class T> const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Between(0, static_cast<int>(items.size()) - 1))];
    }

    template <class T> void Shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i)
            std::swap(items[static_cast<std::size_t>(i)],
                      items[static_cast<std::size_t>(Between(0, i))]);
    }

private:
    std::mt19937 m_engine;
};
