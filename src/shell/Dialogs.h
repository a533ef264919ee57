#pragma once

#include "model/PlayerInfo.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The program's dialogs, one entry per Show operation. The program's set-up fills them
// once, before any view exists; the program's context holds them, and every form
// opens another folder's dialog through them, so no GUI library links a sibling. An
// entry left empty means that dialog is not part of this build: the commands that would
// open it are disabled.
//
// Modal results are QDialog::Accepted for OK and QDialog::Rejected otherwise. The parent
// comes last, as in every Show operation.
struct TDialogs {
    // Player id -1 and a team id: new player in that team; a player id and -1: modify.
    std::function<int(int playerId, int teamId, QWidget* parent)> ShowPersonInput;
    // The chosen team's id, or -1.
    std::function<int(const QList<int>& leftOut, QWidget* parent)> ShowChooseTeam;
    std::function<int(QWidget* parent)> ShowNewClubWizard;
    std::function<int(int clubId, QWidget* parent)> ShowClubEditor;
    std::function<int(QWidget* parent)> ShowNewTeamWizard;
    std::function<int(int teamId, QWidget* parent)> ShowTeamEditor;
    // Contact id -1 makes a new contact for the owner (owner kind 0 player, 1 team, 2 club).
    std::function<int(int contactId, int ownerId, int ownerKind, QWidget* parent)>
        ShowContactEditor;
    std::function<int(int ownerId, int ownerKind, QWidget* parent)> ShowPictureImport;
    std::function<int(const QString& fileName, QWidget* parent)> ShowImagePreview;
    // The changes of a player, a team or the club (subject as THistoryStore::TSubject:
    // 0 player, 1 team, 2 club); title names it.
    std::function<int(int subject, int id, const QString& title, QWidget* parent)> ShowHistory;

    std::function<int(QWidget* parent)> ShowCountryManagement;
    std::function<int(int countryId, QWidget* parent)> ShowCountryEditor;
    std::function<int(QWidget* parent)> ShowCityManagement;
    std::function<int(int cityId, QWidget* parent)> ShowCityEditor;
    std::function<int(QWidget* parent)> ShowContactTypeManagement;
    std::function<int(int typeId, QWidget* parent)> ShowContactTypeEditor;
    std::function<int(QWidget* parent)> ShowContactLocationManagement;
    std::function<int(int locationId, QWidget* parent)> ShowContactLocationEditor;

    // Writes the report data file on OK; selected gets the number of chosen players.
    std::function<int(int& selected, QWidget* parent)> ShowChangeData;
    std::function<int(QWidget* parent)> ShowDownloadTemplates;
    std::function<int(const QString& fileName, QWidget* parent)> ShowPrintPreview;
    // The user guide in the program's own window; not modal.
    std::function<void(QWidget* parent)> ShowHelp;
    std::function<int(const TPlayerList* players, QWidget* parent)> ShowTextFileExport;

    // The database file commands do their whole job, broadcasts included; true when
    // something changed.
    std::function<bool(QWidget* parent)> ShowDatabaseOperations;
    std::function<bool(QWidget* parent)> BackupDatabase;
    std::function<bool(QWidget* parent)> RestoreDatabase;
};

// For the old entry points: the dialogs of the common actions module, else those of the
// running program (TGlobalForwards), else an empty set.
const TDialogs& Dialogs();
