/*
 * Builds the club's founding date text from its year, month and day through RecordFormat.
 */
#include "model/ClubInfo.h"

#include "model/RecordFormat.h"

QString TClubInfo::DateText() const {
    return RecordFormat::DateText(founded_year, founded_month, founded_day);
}
