#include "model/FilterMatcher.h"

#include "model/Filter.h"
#include "model/PlayerInfo.h"

#include <algorithm>

TFilterMatcher::TFilterMatcher(const TFilter& filter)
    : m_everyText(filter.Text == QLatin1String("*")), m_text(filter.Text), m_field(filter.Field) {
    for (const QString& entry : filter.Teams) {
        bool ok = false;
        const int id = entry.toInt(&ok);
        if (!ok) // not a number: no team
            continue;
        if (id == -1)
            m_everyTeam = true;
        else
            m_teamIds.push_back(id);
    }
    std::sort(m_teamIds.begin(), m_teamIds.end());
    m_allTeamsEntry = filter.Teams.contains(QStringLiteral("-1"));
}

bool TFilterMatcher::InTeams(int teamId) const {
    return m_everyTeam || std::binary_search(m_teamIds.begin(), m_teamIds.end(), teamId);
}

bool TFilterMatcher::LetterMatches(const QString& letter) const {
    return m_everyText || letter.compare(m_text, Qt::CaseInsensitive) == 0;
}

bool TFilterMatcher::Matches(const TPlayerInfo& player) const {
    if (!InTeams(player.default_teamid))
        return false;
    if (m_everyText)
        return true;
    // The letter text starts as one blank and keeps the field's first character, so a
    // blank Text matches a player whose chosen field is empty once "-1" is among the teams.
    QString letter = QStringLiteral(" ");
    QString fieldText;
    const QVariant value = player.FieldValue(m_field);
    if (value.typeId() == QMetaType::Int) {
        fieldText = QString::number(value.toInt());
        letter = fieldText.left(1);
    } else if (value.isValid()) {
        fieldText = value.toString();
        if (!fieldText.isEmpty())
            letter = fieldText.left(1);
    }
    if (!fieldText.isEmpty() && LetterMatches(letter))
        return true;
    return m_allTeamsEntry && LetterMatches(letter);
}
