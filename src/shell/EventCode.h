#pragma once

#include <QString>
#include <QtGlobal>

// The events broadcast on the dispatchers. The numbers are fixed; gaps are unused codes.
enum TEventCode : quint8 {
    evDatabaseOpened = 0,
    evPlayerAdded = 1,
    evPlayerSelected = 2,
    evPlayerModified = 3,
    evPlayerDeleted = 4,
    evShowTeam = 5,
    evTeamAdded = 6,
    evTeamDeleted = 7,
    evClubModified = 8,
    evClubAdded = 9,
    evHideShortcuts = 10,
    evShowShortcuts = 11,
    evStatusText = 12,
    evNewClubCreated = 13,
    evNewTeamCreated = 14,
    evShortcutsHidden = 15,
    evShortcutsShown = 16,
    evPaneClosed = 17,
    evShowAll = 18,
    evLetterFilter = 19,
    evSortFieldChanged = 20,
    evQuickFilterClosed = 21,
    evTextExport = 23,
    evPrint = 24,
    evReload = 25,
    evUpdateAll = 26,
    evHeaderIcon = 27,
    evHeaderText = 28,
    evSubHeaderText = 29,
    evClubLoaded = 30,
    evTeamGroupSelected = 31,
    evTeamSelected = 32,
    evTreePlayerSelected = 33,
    evBuildTree = 34,
    evUpdate = 36,
    evColumnsChanged = 38,
    evBuildGrid = 39,
    evQuickFilterShow = 40,
    evQuickFilterHide = 41,
    evInformationShow = 42,
    evInformationHide = 43,
    evFolderShow = 44,
    evFolderHide = 45,
    evStatInformationShow = 46,
    evStatInformationHide = 47,
};

// The code's name ("evReload"); the empty text for an unused number.
QString EventCodeName(TEventCode code);
