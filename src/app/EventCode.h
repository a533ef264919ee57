#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class TClubInfo;
class TEventHandler;
class TObject;
class TPlayerInfo;
class TTeamInfo;

// The events broadcast on the dispatchers. The numbers are fixed; gaps are unused codes.
// M is the main dispatcher, MV the Management view's, SV the Statistics view's. Each code
// says what travels with it; "nothing" means the object is null and the text empty. The
// object belongs to the sender and lives only while the broadcast runs: read it with the
// Event... helpers below and copy what you keep.
enum TEventCode : quint8 {
    evDatabaseOpened = 0, // M; nothing: another database file is open now
    evPlayerAdded = 1,    // M; nothing
    // M: text, the player's full name (BroadcastText). MV, SV: object, the player
    // (BroadcastPlayer), or nothing when no player is selected any more (EventPlayer null).
    evPlayerSelected = 2,
    evPlayerModified = 3,   // MV; object: the player as stored now (BroadcastPlayer)
    evPlayerDeleted = 4,    // MV; nothing
    evShowTeam = 5,         // SV; object: the team (BroadcastTeam)
    evTeamAdded = 6,        // MV; nothing
    evTeamDeleted = 7,      // MV; nothing
    evClubModified = 8,     // MV; object: the club (BroadcastClub)
    evClubAdded = 9,        // MV; nothing: listeners read the club from the store
    evHideShortcuts = 10,   // M; nothing
    evShowShortcuts = 11,   // M; nothing
    evStatusText = 12,      // M; text: the status line (BroadcastText)
    evNewClubCreated = 13,  // M; nothing
    evNewTeamCreated = 14,  // M; nothing
    evShortcutsHidden = 15, // MV, SV; nothing
    evShortcutsShown = 16,  // MV, SV; nothing
    // MV and SV; object: the information pane that was closed (BroadcastObject); listeners
    // tell their own pane by its object name (EventObjectName).
    evPaneClosed = 17,
    evShowAll = 18, // MV; nothing
    // MV; object: the pressed letter button (BroadcastObject); its caption is the filter
    // (EventButtonCaption).
    evLetterFilter = 19,
    // MV; text: the chosen filter field's number in decimal (BroadcastSortField,
    // EventSortField).
    evSortFieldChanged = 20,
    evQuickFilterClosed = 21, // MV; nothing
    evTextExport = 23,        // MV; nothing
    evPrint = 24,             // MV; nothing
    evReload = 25,            // MV, SV; nothing
    evUpdateAll = 26,         // M; nothing
    evHeaderIcon = 27,        // M; text: the icon's resource name (BroadcastText)
    evHeaderText = 28,        // M; text: the header title (BroadcastText)
    // M: text, the sub-header (BroadcastText). MV: object, the selected player
    // (BroadcastPlayer).
    evSubHeaderText = 29,
    evClubLoaded = 30, // MV, SV; object: the club (BroadcastClub)
    // MV; object: a string list of team ids in decimal, "-1" for every team
    // (BroadcastTeamIds, EventTeamIds).
    evTeamGroupSelected = 31,
    evTeamSelected = 32,        // MV; object: the team (BroadcastTeam)
    evTreePlayerSelected = 33,  // MV; object: the player (BroadcastPlayer)
    evBuildTree = 34,           // MV; nothing
    evUpdate = 36,              // MV; nothing
    evColumnsChanged = 38,      // MV; nothing
    evBuildGrid = 39,           // MV; nothing
    evQuickFilterShow = 40,     // MV; nothing
    evQuickFilterHide = 41,     // MV; nothing
    evInformationShow = 42,     // MV; nothing
    evInformationHide = 43,     // MV; nothing
    evFolderShow = 44,          // MV; nothing
    evFolderHide = 45,          // MV; nothing
    evStatInformationShow = 46, // SV; nothing
    evStatInformationHide = 47, // SV; nothing
};

// The code's name ("evReload"); the empty text for an unused number.
QString EventCodeName(TEventCode code);

// Sending, one helper per kind of payload (an event with nothing goes as
// dispatcher.Broadcast(code)). Listeners only read what they are given.
void BroadcastText(TEventHandler& dispatcher, TEventCode code, const QString& text);
// A null player sends the event without an object.
void BroadcastPlayer(TEventHandler& dispatcher, TEventCode code, const TPlayerInfo* player);
void BroadcastTeam(TEventHandler& dispatcher, TEventCode code, const TTeamInfo& team);
void BroadcastClub(TEventHandler& dispatcher, TEventCode code, const TClubInfo& club);
// evTeamGroupSelected with the ids as a string list.
void BroadcastTeamIds(TEventHandler& dispatcher, const QStringList& teamIds);
// evSortFieldChanged with the field's number.
void BroadcastSortField(TEventHandler& dispatcher, int field);
// A pane or a button (a widget that is a TObject too) as the object.
void BroadcastObject(TEventHandler& dispatcher, TEventCode code, TObject* object);

// Reading in a listener: null (or nothing) when the object is absent or of another kind.
const TPlayerInfo* EventPlayer(const TObject* object);
const TTeamInfo* EventTeam(const TObject* object);
const TClubInfo* EventClub(const TObject* object);
std::optional<QStringList> EventTeamIds(const TObject* object);
// The object name of a pane (or any QObject); empty for anything else.
QString EventObjectName(const TObject* object);
// A button's caption (its text property) without its mnemonic marker and surrounding
// blanks; empty for anything else.
QString EventButtonCaption(const TObject* object);
// The field number of evSortFieldChanged; nothing when the text is no number.
std::optional<int> EventSortField(const QString& text);
