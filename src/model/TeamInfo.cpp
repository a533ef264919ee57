/*
 * Writes a team's founding date parts as padded, dot-joined text through RecordFormat.
 */
#include "model/TeamInfo.h"

#include "model/RecordFormat.h"

QString TTeamInfo::DateText() const {
    return RecordFormat::DateText(founded_year, founded_month, founded_day);
}
