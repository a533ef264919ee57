/*
 * Shows the club's teams in a tree and returns the id of the one chosen. The constructor reads the
 * club and all teams from the store, drops the left-out ids and has the builder fill VST. TeamOf
 * maps a tree node back into m_teams through the node's kind and index. Both the Select button's
 * state and SelectedTeamId depend on TeamOf. The ShowChooseTeam overloads differ only in where the
 * store and builder come from.
 */
#include "editing/ChooseTeamForm.h"

#include "shell/BuildClass.h"
#include "shell/ClubTreeModel.h"
#include "shell/GlobalContext.h"
#include "store/DataStore.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TChooseTeamForm::TChooseTeamForm(TClubStore& store, const TBuildClass& builder,
                                 const QList<int>& leftOut, QWidget* parent)
    : QDialog(parent) {
    setObjectName("ChooseTeamForm");
    setWindowTitle(tr("Choose Team"));
    setMinimumSize(230, 250);
    resize(300, 340);

    VST = new QTreeView(this);
    VST->setObjectName("VST");
    VST->setHeaderHidden(true);
    VST->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SelectButton = new QPushButton(tr("Select"), this);
    SelectButton->setObjectName("SelectButton");
    SelectButton->setDefault(true);
    SelectButton->setEnabled(false);
    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setObjectName("CancelButton");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SelectButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(VST);
    layout->addLayout(buttons);

    // Teams left out are never put in the tree, so no team name is left without a team.
    store.GetClub(m_club);
    TTeamList all;
    store.GetTeams(all);
    for (auto& team : all)
        if (!leftOut.contains(team->teamid))
            m_teams.push_back(std::move(team));
    builder.BuildClubTree(VST, m_club, 2, nullptr, m_teams);
    m_model = TBuildClass::TreeModel(VST);
    // Focusing the first row gives an initial current node. Select is enabled only if that node is
    // a team.
    if (m_model && m_model->rowCount() > 0)
        VST->setCurrentIndex(m_model->index(0, 0));

    // The connection is made only when the view has a selection model after the builder filled it.
    if (VST->selectionModel())
        connect(VST->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &TChooseTeamForm::VSTChange);
    connect(SelectButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    VST->setFocus();
    // Sets Select's initial state for the node focused above.
    VSTChange();
}

TChooseTeamForm::~TChooseTeamForm() = default;

const TTeamInfo* TChooseTeamForm::TeamOf(const QModelIndex& node) const {
    const TNodeData* data = m_model ? m_model->NodeData(node) : nullptr;
    // A node that is not a team, or whose index lies outside m_teams, yields null. That disables
    // Select and makes SelectedTeamId return -1.
    if (!data || data->kind != nkTeam || data->index < 0 || data->index >= int(m_teams.size()))
        return nullptr;
    return m_teams[size_t(data->index)].get();
}

void TChooseTeamForm::VSTChange() {
    SelectButton->setEnabled(TeamOf(VST->currentIndex()) != nullptr);
}

int TChooseTeamForm::SelectedTeamId() const {
    const TTeamInfo* team = TeamOf(VST->currentIndex());
    return team ? team->teamid : -1;
}

int ShowChooseTeam(TClubStore& store, const TBuildClass& builder, const QList<int>& leftOut,
                   QWidget* parent) {
    TChooseTeamForm form(store, builder, leftOut, parent);
    // Both Cancel and an accepted dialog with a non-team node focused give -1.
    return form.exec() == QDialog::Accepted ? form.SelectedTeamId() : -1;
}

int ShowChooseTeam(const TContext& context, const QList<int>& leftOut, QWidget* parent) {
    if (!context.store.IsOpen())
        return -1;
    return ShowChooseTeam(context.store, context.builder, leftOut, parent);
}

int ShowChooseTeam(const QList<int>& leftOut, QWidget* parent) {
    return ShowChooseTeam(GlobalContext(), leftOut, parent);
}
