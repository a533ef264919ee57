#pragma once

#include <QString>

#include <vector>

// Word pools for the test data: names from the countries the reference tables hold,
// apostrophes and letters beyond ASCII included on purpose.
namespace TestDataNames {

const std::vector<QString>& MaleFirstNames();
const std::vector<QString>& FemaleFirstNames();
const std::vector<QString>& LastNames();
const std::vector<QString>& NickNames();
// Street names of a country (its two-letter code); a general pool for the others.
const std::vector<QString>& StreetNames(const QString& countryCode);
// Sections of the club (one team name each).
const std::vector<QString>& Sections();
const std::vector<QString>& Colours();

} // namespace TestDataNames
