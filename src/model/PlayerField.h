#pragma once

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
