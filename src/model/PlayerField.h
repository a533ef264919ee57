#pragma once

#include <iterator>

// Numbers of the displayable player fields. The grid columns, the column layout file,
// the quick filter and TFilter all name a player field by these numbers.
enum TPlayerField : int {
    pfNameFirst = 11,
    pfNameMiddle = 12,
    pfNameLast = 13,
    pfNameNick = 14,
    pfNameExtra = 15,
    pfAddressStreet = 21,
    pfAddressZipcode = 22,
    pfAddressState = 23,
    pfAddressCity = 24,
    pfAddressCountry = 25,
    pfAgeYear = 31,
    pfAgeMonth = 32,
    pfAgeDay = 33,
    pfPhoneNumber = 41,
    pfCellularPhone = 42,
    pfEmailAddress = 43,
    pfGender = 51,
    pfPlayerPosition = 52,
    pfPlayerNumber = 53,
};

// The fields a grid column can show. A layout has no use for more columns than these.
inline constexpr TPlayerField GridFields[] = {
    pfNameFirst,      pfNameMiddle,     pfNameLast,     pfNameNick,       pfAddressStreet,
    pfAddressZipcode, pfAddressState,   pfAddressCity,  pfAddressCountry, pfAgeYear,
    pfAgeMonth,       pfAgeDay,         pfPhoneNumber,  pfCellularPhone,  pfEmailAddress,
    pfGender,         pfPlayerPosition, pfPlayerNumber,
};
inline constexpr int GridFieldCount = int(std::size(GridFields));
