#pragma once

#include <QString>

#include <cstdint>

// Writes a database file full of test data: one club, its teams and players with
// addresses, birth dates, default contacts and contact rows, filled the way the
// program's own forms fill them. The same options give the same file contents.
class TTestDataGenerator {
public:
    struct TOptions {
        int players = 1000;
        int teams = 10;
        std::uint32_t seed = 1;
        // The empty database every new file is copied from; empty = the shipped one.
        QString templatePath;
        // Change history rows about the players (a changed street each, stamped over the
        // last 700 days before the day of generation), so reads can be measured beside a
        // long history. 0: the file has no history tables until the program adds them.
        int historyRows = 0;
    };

    struct TSummary {
        int clubid = 0;
        int teams = 0;
        int players = 0;
        int contacts = 0;
        int memberships = 0;
        int historyRows = 0;
    };

    // Writes the file at outPath, replacing a file already there only when the whole
    // file has been written. Throws EPalvaneError on failure.
    static TSummary Generate(const TOptions& options, const QString& outPath);

    // The shipped empty template (share/palvane/Data/KIVDB.dat).
    static QString DefaultTemplatePath();
};
