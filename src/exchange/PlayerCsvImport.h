#pragma once

#include "exchange/CsvFormat.h"
#include "exchange/CsvPlayerFields.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TClubStore;
class TContactStore;
class TReferenceStore;

// Brings the players of a CSV file into the data store. Check reads the whole file and
// says what an import would do (rows that cannot be taken, with the reason; teams, cities
// and countries it does not know; duplicates) and writes nothing. Import writes it all in
// one transaction, in one reading of the file: the players with their team and their
// phone, mobile and e-mail as default contacts, and the teams (only when the options allow
// it), cities and countries it does not find (matched without letter case or accents) as
// it meets them. Each new player, team, city and country gets one history line; updated
// players their changes field by field. Cancel or any failure rolls it all back. The file
// is read a piece at a time, so its size costs no memory.
class TPlayerCsvImport {
public:
    struct TOptions {
        QString fileName;
        TCsvFormat format;
        bool captions = true; // the first row holds captions, not a player
        QList<TCsvPlayerFields::TField> fields; // one per column; columns past it are ignored
        TCsvPlayerFields::TDateOrder dateOrder = TCsvPlayerFields::DayFirst;
        bool createTeams = false;     // unknown teams are created; else their rows skipped
        bool updateDuplicates = false; // a duplicate updates the stored player; else skipped
        int defaultTeamId = -1;       // the team of rows without one; -1: such rows skipped
    };

    struct TSkippedRow {
        int row = 0; // in the file, from 1 (the caption row is row 1)
        QString reason;
    };

    struct TCheck {
        int rows = 0; // player rows read
        int toAdd = 0;
        int toUpdate = 0;
        QStringList unknownTeams; // as the file writes them, first spelling
        QStringList newCountries;
        QStringList newCities; // "City (Country)" or "City"
        // Rows that cannot be taken, duplicates that are skipped and rows of unknown teams
        // not created, in file order.
        std::vector<TSkippedRow> skipped;
        // Dates with slashes that only one order reads, and those both read differently.
        int dayFirstOnly = 0;
        int monthFirstOnly = 0;
        int eitherOrder = 0;
        bool cancelled = false;
    };

    struct TSummary {
        int added = 0;
        int updated = 0;
        std::vector<TSkippedRow> skipped;
        bool cancelled = false;
    };

    // Called now and then with the share of the work done (0 to 100); false cancels.
    using TProgress = std::function<bool(int percent)>;

    TPlayerCsvImport(TClubStore& club, TContactStore& contacts, TReferenceStore& reference);

    TCheck Check(const TOptions& options, const TProgress& progress = {});
    // Failures other than Cancel go on to the caller as EPalvaneError, with nothing written.
    TSummary Import(const TOptions& options, const TProgress& progress = {});

    // The first bytes of the file, for TCsvFormat::Detect. Throws EPalvaneError.
    static QByteArray Sample(const QString& fileName);
    // Up to count rows as the reader gives them.
    static QList<QStringList> FirstRows(const QString& fileName, const TCsvFormat& format,
                                        int count);
    // Writes the skipped rows of the file (after its caption row, when there is one) as
    // CSV with a "Reason" column at the end, so they can be fixed and imported again.
    static void SaveSkipped(const TOptions& options, const std::vector<TSkippedRow>& skipped,
                            const QString& target);
    // The moment the players of an import are created at (one millisecond apart).
    void SetCreationTime(const QDateTime& moment) { m_created = moment; }

private:
    class TPass;

    TClubStore& m_club;
    TContactStore& m_contacts;
    TReferenceStore& m_reference;
    QDateTime m_created;
};
