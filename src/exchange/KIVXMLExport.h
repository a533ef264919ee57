#pragma once

#include "exchange/KIVExport.h"

#include <QHash>
#include <QString>

#include <functional>

// Writes players and the report header options as the report data file: a document of
// CR-separated lines in ISO-8859-1, which the report templates turn into HTML.
class TKIVXMLExport : public TKIVExport {
public:
    // A team's name and sub-name, written beside each player of the team.
    struct TTeamNames {
        QString name;
        QString subName;
    };

    // The database the players come from (documentinformation/database): a report data
    // file is only ever read back while that database is open.
    QString DatabaseFile;
    // The players' default teams by team id; a player whose team is missing here gets
    // empty team names.
    QHash<int, TTeamNames> Teams;
    // Replaces the file. An empty or absent list writes one placeholder player (id -1).
    void Export(const TPlayerList* players, const THeaderOptions& header,
                const TBorderOptions& border, const QString& fileName) override;

    // One player block of the document is made (Progress asked as in the base).
    void BlockDone(qsizetype& done, qsizetype total) const { PlayerDone(done, total); }

    // The document as written, without the final CR LF.
    QString Document(const TPlayerList* players, const THeaderOptions& header,
                     const TBorderOptions& border, const QString& dateAndTime) const;
    // The same without a database and team names.
    static QString BuildDocument(const TPlayerList* players, const THeaderOptions& header,
                                 const TBorderOptions& border, const QString& dateAndTime);
};

// One text value of the report data file, escaped twice: the file's reader turns
// "&amp;#0197;" into the text "&#0197;", which reaches the HTML as a character reference.
// The reserved placeholder city and country names vanish, and so do the characters XML
// does not allow (controls other than tab, CR and LF, unpaired surrogates, U+FFFE, U+FFFF).
QString EscapeXmlText(const QString& text);

// 0 "inactive", 1 "active", anything else "unknown".
QString StatusText(int currentlyactive);
