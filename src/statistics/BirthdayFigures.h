#pragma once

#include "model/PlayerBirthday.h"

#include <QDate>
#include <QString>

#include <vector>

// The birthday overview's figures for one list of players on one day: each player's age
// and days to the next birthday, the average age, the oldest, the youngest and the next
// three birthdays. A player whose stored birth date is no calendar date (31 April, month
// 0) gets no age and is left out of every figure.
class TBirthdayFigures {
public:
    // Players of an owning list, in another order.
    using TPlayerRefs = std::vector<const TPlayerBirthday*>;

    struct TEntry {
        bool valid = false;
        int age = 0;        // completed years on the day
        QDate nextBirthday; // the first birthday after the day
        int daysUntil = 0;  // days to it: 1 to 366; a birthday on the day itself is a year away
    };

    static constexpr int NextCount = 3;

    // The first birthday after today: this year's or next year's; one born on
    // 29 February has it on 1 March in a common year.
    static QDate NextBirthday(const QDate& birthDate, const QDate& today);
    // The calendar days from today to that birthday.
    static int DaysUntilBirthday(const QDate& birthDate, const QDate& today);
    // "28 years 122 days", or "28 years" when the days round to 0.
    static QString AverageText(double average);

    // Moves the players born in a month 1 to 12 into ordered (resized to them), by month,
    // then day, then their order in players: what reading month by month with the players
    // of each month by day gives, from one pass over the table instead of twelve index
    // walks. In time linear in the players; players is left empty. Both lists keep their
    // capacity, so a refresh of as many players takes no fresh memory.
    static void OrderByBirthday(TPlayerBirthdayList& players, TPlayerBirthdayList& ordered);
    // The players of the list, in its order.
    static TPlayerRefs Refs(const TPlayerBirthdayList& players);

    void Compute(const TPlayerRefs& players, const QDate& today);

    const std::vector<TEntry>& Entries() const { return m_entries; }
    const TEntry& Entry(int index) const { return m_entries[static_cast<size_t>(index)]; }
    // Number of players with a valid birth date.
    int ValidCount() const { return m_validCount; }
    double Average() const { return m_average; }
    // Positions in the list; -1 when no player has a valid birth date.
    int Oldest() const { return m_oldest; }
    int Youngest() const { return m_youngest; }
    // Positions of the next birthdays, soonest first (equal distances: list order).
    const std::vector<int>& Next() const { return m_next; }

private:
    std::vector<TEntry> m_entries;
    int m_validCount = 0;
    double m_average = 0;
    int m_oldest = -1;
    int m_youngest = -1;
    std::vector<int> m_next;
};
