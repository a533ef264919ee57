#pragma once

#include "model/ClubInfo.h"
#include "model/TeamInfo.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTreeView;
class TBuildClass;
class TClubTreeModel;
class TClubStore;
struct TContext;

// "Choose Team": one team of the club from the club tree, without the teams left out.
// Team names left without a team are not shown; inactive teams are offered in grey.
class TChooseTeamForm : public QDialog {
    Q_OBJECT
public:
    TChooseTeamForm(TClubStore& store, const TBuildClass& builder, const QList<int>& leftOut,
                    QWidget* parent = nullptr);
    ~TChooseTeamForm() override;

    // The focused node's team id, or -1 when the focused node is not a team.
    int SelectedTeamId() const;

    QTreeView* VST;
    QPushButton* SelectButton;
    QPushButton* CancelButton;

private:
    void VSTChange();
    const TTeamInfo* TeamOf(const QModelIndex& node) const;

    TClubInfo m_club;
    TTeamList m_teams;
    TClubTreeModel* m_model = nullptr;
};

// The chosen team's id, or -1 when cancelled.
int ShowChooseTeam(TClubStore& store, const TBuildClass& builder, const QList<int>& leftOut,
                   QWidget* parent = nullptr);
// The same on the context's store and builder; -1 without an open database.
int ShowChooseTeam(const TContext& context, const QList<int>& leftOut, QWidget* parent = nullptr);
// The same on the global context, for callers not handed one.
int ShowChooseTeam(const QList<int>& leftOut, QWidget* parent = nullptr);
