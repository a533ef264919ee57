#pragma once

#include "exchange/BorderOptions.h"
#include "exchange/HeaderOptions.h"
#include "model/ClubInfo.h"
#include "model/PlayerInfo.h"

#include <QDialog>
#include <QHash>

#include <utility>

class QLabel;
class QPushButton;
class QTreeView;
class TDataStore;
class TPlayerTeamTreeModel;

// "Change data": which players the report documents show. All players of the database
// on the left, those of the report data file on the right; OK writes the right side,
// with the header and border options, as the new report data file.
class TReportChangeDataForm : public QDialog {
    Q_OBJECT
public:
    // store: where the players come from (without an open database both sides start
    // empty).
    TReportChangeDataForm(TDataStore& store, QString dataFile, QWidget* parent = nullptr);

    // Fills both sides: every player on the left except those of the report data file,
    // which go to the right in file order. A file written from another database selects
    // nobody; one that cannot be read is reported and selects nobody.
    void Prepare();
    // Writes the selected players to the report data file (whole or not at all), with a
    // progress window that can cancel it when there are many. False when the user
    // cancelled: the old file stays.
    bool WriteDataFile();

    void MoveRight();
    void MoveLeft();
    void MoveRightAll();
    void MoveLeftAll();

    const TPlayerList& AvailablePlayers() const { return m_available; }
    const TPlayerList& SelectedPlayers() const { return m_selected; }
    THeaderOptions HeaderOptions;
    TBorderOptions BorderOptions;

    // "No Available Players", "1 Available Player", "3 Available Players"; the same
    // with "Selected".
    static QString CountText(int count, const QString& kind);

    QTreeView* AvailableTree = nullptr;
    QTreeView* SelectedTree = nullptr;
    QLabel* AvailableCountLabel = nullptr;
    QLabel* SelectedCountLabel = nullptr;
    QPushButton* MoveRightButton = nullptr;
    QPushButton* MoveLeftButton = nullptr;
    QPushButton* MoveRightAllButton = nullptr;
    QPushButton* MoveLeftAllButton = nullptr;

private:
    void MoveOne(QTreeView* sourceTree, TPlayerList& source, TPlayerList& target);
    void MoveAll(TPlayerList& source, TPlayerList& target);
    void BuildTree(QTreeView* tree, const TPlayerList& players);
    std::pair<QString, QString> TeamNames(int teamId);
    void Rebuild();
    void RebuildKeepingExpansion();

    TDataStore& m_store;
    QString m_dataFile;
    TPlayerList m_available;
    TPlayerList m_selected;
    TClubInfo m_club;
    QHash<int, std::pair<QString, QString>> m_teamNames; // read once per dialog
};

// Shows the dialog for the store's database; on OK writes the report data file. selected
// gets the number of chosen players whatever the result.
int ShowChangeData(TDataStore& store, int& selected, QWidget* parent);
// The same for the global context's store, for old callers.
int ShowChangeData(int& selected, QWidget* parent = nullptr);
