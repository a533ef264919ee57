#pragma once

#include <QString>

#include <vector>

class TFilter;
class TPlayerInfo;

// A filter made ready for many players: its team entries are read once, and a "*" text
// needs no field at all. Gives what TFilter::Matches gives, for the filter as it was when
// the matcher was made.
class TFilterMatcher {
public:
    explicit TFilterMatcher(const TFilter& filter);

    bool Matches(const TPlayerInfo& player) const;

private:
    bool InTeams(int teamId) const;
    bool LetterMatches(const QString& letter) const;

    std::vector<int> m_teamIds; // sorted
    bool m_everyTeam = false;   // an entry that reads as -1
    bool m_allTeamsEntry = false; // the entry "-1" itself, which also lets the letter decide
    bool m_everyText = false;
    QString m_text;
    int m_field = -1;
};
