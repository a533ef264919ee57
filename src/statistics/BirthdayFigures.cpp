#include "statistics/BirthdayFigures.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>

QDate TBirthdayFigures::NextBirthday(const QDate& birthDate, const QDate& today) {
    for (int year = today.year();; ++year) {
        QDate birthday(year, birthDate.month(), birthDate.day());
        if (!birthday.isValid())
            birthday = QDate(year, 3, 1); // 29 February in a common year
        if (birthday > today)
            return birthday;
    }
}

int TBirthdayFigures::DaysUntilBirthday(const QDate& birthDate, const QDate& today) {
    return int(today.daysTo(NextBirthday(birthDate, today)));
}

QString TBirthdayFigures::AverageText(double average) {
    const double whole = std::floor(average);
    // Halves go to the even number.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    int days = static_cast<int>(std::nearbyint((average - whole) * 365.0));
    std::fesetround(previous);
    int years = static_cast<int>(whole);
    if (days == 365) {
        // 16.9995 years is 17 years, not "16 years 365 days".
        ++years;
        days = 0;
    }
    if (days == 0)
        return QStringLiteral("%1 years").arg(years);
    return QStringLiteral("%1 years %2 days").arg(years).arg(days);
}

namespace {

// Each month has a slot per day 0 to 31 and one after them for any larger day, which
// only a damaged or foreign row holds.
constexpr int DaySlots = 33;
constexpr int NoSlot = -1;

int Slot(const TPlayerBirthday& player) {
    if (player.age_month < 1 || player.age_month > 12)
        return NoSlot;
    return (player.age_month - 1) * DaySlots + std::min(std::max(player.age_day, 0), 32);
}

} // namespace

void TBirthdayFigures::OrderByBirthday(TPlayerBirthdayList& players, TPlayerBirthdayList& ordered) {
    // A counting sort: the slots are counted, each slot's first place is the sum of the
    // counts before it, and every player moves straight to the next free place of his.
    std::array<size_t, 12 * DaySlots + 1> start{};
    for (const TPlayerBirthday& player : players)
        if (const int slot = Slot(player); slot != NoSlot)
            ++start[static_cast<size_t>(slot) + 1];
    for (size_t slot = 1; slot < start.size(); ++slot)
        start[slot] += start[slot - 1];
    ordered.clear();
    ordered.resize(start.back());
    std::array<size_t, 12 * DaySlots> next{};
    std::copy(start.begin(), start.end() - 1, next.begin());
    for (TPlayerBirthday& player : players)
        if (const int slot = Slot(player); slot != NoSlot)
            ordered[next[static_cast<size_t>(slot)]++] = std::move(player);
    players.clear();
    // The days beyond 31 of a month are ordered among themselves.
    for (int month = 0; month < 12; ++month) {
        const size_t slot = static_cast<size_t>(month * DaySlots + DaySlots - 1);
        std::stable_sort(ordered.begin() + static_cast<std::ptrdiff_t>(start[slot]),
                         ordered.begin() + static_cast<std::ptrdiff_t>(start[slot + 1]),
                         [](const auto& a, const auto& b) { return a.age_day < b.age_day; });
    }
}

TBirthdayFigures::TPlayerRefs TBirthdayFigures::Refs(const TPlayerBirthdayList& players) {
    TPlayerRefs refs;
    refs.reserve(players.size());
    for (const TPlayerBirthday& player : players)
        refs.push_back(&player);
    return refs;
}

void TBirthdayFigures::Compute(const TPlayerRefs& players, const QDate& today) {
    m_entries.assign(players.size(), TEntry{});
    m_validCount = 0;
    m_average = 0;
    m_oldest = m_youngest = -1;
    m_next.clear();

    // The next birthdays: the smallest distances, earlier players first on equal ones.
    struct TCandidate {
        int days;
        int index;
    };
    std::vector<TCandidate> next;
    next.reserve(NextCount + 1);

    double sum = 0;
    for (size_t i = 0; i < players.size(); ++i) {
        const TPlayerBirthday& player = *players[i];
        if (!player.HasBirthDate())
            continue;
        TEntry& entry = m_entries[i];
        entry.valid = true;
        entry.age = player.Age(today);
        entry.nextBirthday =
            NextBirthday(QDate(player.age_year, player.age_month, player.age_day), today);
        entry.daysUntil = int(today.daysTo(entry.nextBirthday));
        const int index = static_cast<int>(i);

        sum += entry.age;
        ++m_validCount;
        // Equal ages keep the earlier player.
        if (m_oldest < 0 || entry.age > m_entries[static_cast<size_t>(m_oldest)].age)
            m_oldest = index;
        if (m_youngest < 0 || entry.age < m_entries[static_cast<size_t>(m_youngest)].age)
            m_youngest = index;

        if (next.size() < NextCount || entry.daysUntil < next.back().days) {
            auto at = next.end();
            while (at != next.begin() && (at - 1)->days > entry.daysUntil)
                --at;
            next.insert(at, {entry.daysUntil, index});
            if (next.size() > NextCount)
                next.pop_back();
        }
    }
    if (m_validCount > 0)
        m_average = sum / m_validCount;
    for (const TCandidate& candidate : next)
        m_next.push_back(candidate.index);
}
