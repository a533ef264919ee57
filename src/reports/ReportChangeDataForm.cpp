/*
 * Runs the "Change data" dialog, which has two trees, each over its own TPlayerTeamTreeModel: the
 * store's players not yet chosen, and those chosen. Buttons and double-clicks move records between
 * the owning lists m_available and m_selected. Prepare must run before exec: it loads the players,
 * the club and the earlier choice from the XML data file, then removes the chosen ids from the
 * available list. Every move rebuilds both trees and keeps the user's collapsed nodes by their
 * text path. On OK, WriteDataFile writes the chosen players to the same file, and ShowChangeData
 * chains these steps and reports the selected count.
 */
#include "reports/ReportChangeDataForm.h"

#include "app/Paths.h"
#include "exchange/KIVXMLExport.h"
#include "exchange/KIVXMLImport.h"
#include "model/TeamInfo.h"
#include "reports/PlayerTeamTreeModel.h"
#include "shell/DataModule1.h"
#include "shell/GlobalContext.h"
#include "shell/MessageDialogs.h"
#include "shell/WorkProgress.h"
#include "store/DataStore.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QHash>
#include <QPushButton>
#include <QTabWidget>
#include <QSet>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int PlayerRole = TPlayerTeamTreeModel::PlayerRole;

std::unique_ptr<TPlayerInfo> CopyPlayer(const TPlayerInfo& player) {
    auto copy = std::make_unique<TPlayerInfo>(player);
    copy->timecreated = QDateTime(); // a moved player is a new record
    return copy;
}

// Walks backwards so that an erase does not skip the next element. Every record with the id goes,
// not just the first.
void RemovePlayer(TPlayerList& list, int playerId) {
    for (auto i = list.size(); i-- > 0;)
        if (list[i]->playerid == playerId)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

TPlayerTeamTreeModel* ModelOf(const QTreeView* tree) {
    // The cast holds for the trees made in the constructor, each of which gets a
    // TPlayerTeamTreeModel.
    return static_cast<TPlayerTeamTreeModel*>(tree->model());
}

// The paths of the group nodes the user closed.
QSet<QString> CollapsedNodes(const QTreeView* tree) {
    QSet<QString> collapsed;
    const TPlayerTeamTreeModel* model = ModelOf(tree);
    for (const QModelIndex& group : model->GroupIndexes())
        if (!tree->isExpanded(group))
            collapsed.insert(model->PathOf(group));
    return collapsed;
}

// Opens every group node except those closed before, the players' rows untouched.
void Expand(QTreeView* tree, const QSet<QString>& collapsed) {
    const TPlayerTeamTreeModel* model = ModelOf(tree);
    for (const QModelIndex& group : model->GroupIndexes())
        tree->setExpanded(group, collapsed.isEmpty() || !collapsed.contains(model->PathOf(group)));
}

} // namespace

// Only builds the widgets; the lists and trees stay empty until Prepare.
TReportChangeDataForm::TReportChangeDataForm(TDataStore& store, QString dataFile, QWidget* parent)
    : QDialog(parent), m_store(store), m_dataFile(std::move(dataFile)) {
    setObjectName("ReportChangeDataForm");
    setWindowTitle(tr("Change data"));
    resize(640, 460);

    auto* header = new QLabel(tr("Changin the data "), this);
    header->setStyleSheet("font-weight: bold; font-size: 11pt;");
    auto* subHeader = new QLabel(tr("Specify which data you want to show on your page."), this);

    auto* pages = new QTabWidget(this);
    auto* selection = new QWidget(pages);
    pages->addTab(selection, tr("Selection"));

    // Each tree owns its model, made with the club, team and player icons.
    auto newTree = [selection](const char* name) {
        auto* tree = new QTreeView(selection);
        tree->setObjectName(name);
        tree->setHeaderHidden(true);
        tree->setUniformRowHeights(true); // one line per node; spares measuring every row
        tree->setModel(new TPlayerTeamTreeModel(TDataModule1::Icon("club16"),
                                                TDataModule1::Icon("team16"),
                                                TDataModule1::Icon("player16"), tree));
        return tree;
    };
    AvailableTree = newTree("AvailableTree");
    SelectedTree = newTree("SelectedTree");
    auto newButton = [selection](const char* name, const QString& text, const QString& tip) {
        auto* button = new QPushButton(text, selection);
        button->setObjectName(name);
        button->setToolTip(tip);
        // Not auto-default, so a focused move button does not become the default button on Enter.
        button->setAutoDefault(false);
        return button;
    };
    MoveRightButton = newButton("MoveRightButton", ">", tr("Select the player"));
    MoveRightAllButton = newButton("MoveRightAllButton", ">>", tr("Select every player"));
    MoveLeftButton = newButton("MoveLeftButton", "<", tr("Remove the player"));
    MoveLeftAllButton = newButton("MoveLeftAllButton", "<<", tr("Remove every player"));
    AvailableCountLabel = new QLabel(selection);
    AvailableCountLabel->setObjectName("AvailableCountLabel");
    SelectedCountLabel = new QLabel(selection);
    SelectedCountLabel->setObjectName("SelectedCountLabel");

    auto* grid = new QGridLayout(selection);
    grid->addWidget(new QLabel(tr("Available players"), selection), 0, 0);
    grid->addWidget(new QLabel(tr("Selected players"), selection), 0, 2);
    grid->addWidget(AvailableTree, 1, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {MoveRightButton, MoveRightAllButton, MoveLeftButton, MoveLeftAllButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(SelectedTree, 1, 2);
    grid->addWidget(AvailableCountLabel, 2, 0);
    grid->addWidget(SelectedCountLabel, 2, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setObjectName("OKButton");
    box->button(QDialogButtonBox::Cancel)->setObjectName("CancelButton");
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(subHeader);
    layout->addWidget(pages, 1);
    layout->addWidget(box);

    connect(MoveRightButton, &QPushButton::clicked, this, &TReportChangeDataForm::MoveRight);
    connect(MoveLeftButton, &QPushButton::clicked, this, &TReportChangeDataForm::MoveLeft);
    connect(MoveRightAllButton, &QPushButton::clicked, this, &TReportChangeDataForm::MoveRightAll);
    connect(MoveLeftAllButton, &QPushButton::clicked, this, &TReportChangeDataForm::MoveLeftAll);
    // A double-click on a group row carries no PlayerRole, so MoveOne leaves it alone.
    connect(AvailableTree, &QTreeView::doubleClicked, this, &TReportChangeDataForm::MoveRight);
    connect(SelectedTree, &QTreeView::doubleClicked, this, &TReportChangeDataForm::MoveLeft);
    // Tab runs from the left tree through the four buttons, top to bottom, to the right tree.
    setTabOrder(AvailableTree, MoveRightButton);
    setTabOrder(MoveRightButton, MoveRightAllButton);
    setTabOrder(MoveRightAllButton, MoveLeftButton);
    setTabOrder(MoveLeftButton, MoveLeftAllButton);
    setTabOrder(MoveLeftAllButton, SelectedTree);
}

void TReportChangeDataForm::Prepare() {
    m_available.clear();
    m_selected.clear();
    m_teamNames.clear();
    // With no open store, both lists stay empty.
    if (m_store.IsOpen()) {
        m_store.GetPlayers(m_available);
        m_store.GetClub(m_club);
        // Read once; a file that stops the reading part-way selects nobody. Another
        // database's file selects nobody either: its ids are other people here.
        TPlayerList selected;
        try {
            // The file is read whole either way: a damaged one is always reported.
            const bool own = TKIVXMLImport::IsOfDatabase(m_dataFile, m_store.DatabaseFile());
            TKIVXMLImport().ReadPlayers(m_dataFile, own ? &selected : nullptr);
        } catch (const std::exception& error) {
            // Said, and the dialog still opens: OK writes the file anew.
            selected.clear();
            TMessageDialogs::ShowException(error, this);
        }
        m_selected = std::move(selected);
    }
    // One pass over the available players, however many are selected.
    QSet<int> selectedIds;
    for (const auto& player : m_selected)
        selectedIds.insert(player->playerid);
    // Drops each available record whose id is selected, so no player shows in both trees. Example:
    // selected ids {4, 9} remove players 4 and 9 and keep player 7.
    std::erase_if(m_available,
                  [&](const auto& player) { return selectedIds.contains(player->playerid); });
    RebuildKeepingExpansion();
}

QString TReportChangeDataForm::CountText(int count, const QString& kind) {
    if (count == 0)
        return QStringLiteral("No %1 Players").arg(kind);
    // Example: 1 gives "1 Selected Player", 3 gives "3 Selected Players", 0 gives "No Selected
    // Players".
    return QStringLiteral("%1 %2 Player%3").arg(count).arg(kind, count == 1 ? "" : "s");
}

std::pair<QString, QString> TReportChangeDataForm::TeamNames(int teamId) {
    // Cached per id until Prepare clears the cache, so a team is read from the store at most once
    // in between.
    auto found = m_teamNames.constFind(teamId);
    if (found == m_teamNames.cend()) {
        TTeamInfo team;
        try {
            if (m_store.IsOpen())
                m_store.GetTeam(teamId, team);
        } catch (const std::exception&) {
            // an unreadable team lands under empty names
        }
        // A failed or skipped read caches the names of the TTeamInfo as constructed, and it is not
        // retried before the next Prepare.
        found = m_teamNames.insert(teamId, {team.teamname, team.teamsubname});
    }
    return *found;
}

void TReportChangeDataForm::BuildTree(QTreeView* tree, const TPlayerList& players) {
    // The lambda captures this, so every lookup goes through the form's name cache.
    ModelOf(tree)->Build(m_club.name_official, players,
                         [this](int teamId) { return TeamNames(teamId); });
}

void TReportChangeDataForm::Rebuild() {
    BuildTree(AvailableTree, m_available);
    BuildTree(SelectedTree, m_selected);
    AvailableCountLabel->setText(CountText(static_cast<int>(m_available.size()), "Available"));
    SelectedCountLabel->setText(CountText(static_cast<int>(m_selected.size()), "Selected"));
}

void TReportChangeDataForm::RebuildKeepingExpansion() {
    // Nodes the user closed stay closed; new ones open, as everything does at first.
    const QSet<QString> available = CollapsedNodes(AvailableTree);
    const QSet<QString> selected = CollapsedNodes(SelectedTree);
    // Rebuild resets both models, which drops their expansion. The paths gathered beforehand still
    // apply, because they are texts rather than indexes.
    Rebuild();
    Expand(AvailableTree, available);
    Expand(SelectedTree, selected);
}

void TReportChangeDataForm::MoveOne(QTreeView* sourceTree, TPlayerList& source,
                                   TPlayerList& target) {
    // Only player rows answer PlayerRole. A group row, or no current row, gives an invalid variant
    // and nothing moves.
    const QVariant id = sourceTree->currentIndex().data(PlayerRole);
    if (!id.isValid())
        return;
    // A player id that is not in source moves nothing.
    const int playerId = id.toInt();
    const auto found = std::find_if(source.begin(), source.end(),
                                    [&](const auto& p) { return p->playerid == playerId; });
    if (found == source.end())
        return;
    // The copy is made before RemovePlayer frees the record that found points at.
    target.push_back(CopyPlayer(**found));
    RemovePlayer(source, playerId);
    RebuildKeepingExpansion();
}

void TReportChangeDataForm::MoveAll(TPlayerList& source, TPlayerList& target) {
    // Every player leaves the source, the last first; the records travel as they are.
    target.reserve(target.size() + source.size());
    // The order is reversed: source A, B, C is appended to target as C, B, A.
    for (auto i = source.size(); i-- > 0;) {
        source[i]->timecreated = QDateTime(); // a moved player is a new record
        target.push_back(std::move(source[i]));
    }
    // Clears the slots emptied by the moves.
    source.clear();
    RebuildKeepingExpansion();
}

void TReportChangeDataForm::MoveRight() {
    MoveOne(AvailableTree, m_available, m_selected);
}

void TReportChangeDataForm::MoveLeft() {
    MoveOne(SelectedTree, m_selected, m_available);
}

void TReportChangeDataForm::MoveRightAll() {
    MoveAll(m_available, m_selected);
}

void TReportChangeDataForm::MoveLeftAll() {
    MoveAll(m_selected, m_available);
}

bool TReportChangeDataForm::WriteDataFile() {
    TKIVXMLExport exporter;
    // With the store closed, the export gets no database file and no team names.
    if (m_store.IsOpen()) {
        exporter.DatabaseFile = m_store.DatabaseFile();
        TTeamList teams;
        m_store.GetTeams(teams);
        for (const auto& team : teams)
            exporter.Teams.insert(team->teamid, {team->teamname, team->teamsubname});
    }
    // Makes the data file's folder first, Export below the data root for ShowChangeData.
    QDir().mkpath(QFileInfo(m_dataFile).path());
    // Shown when the writing takes a while (many thousand players); the dialog itself is
    // closed by now, so the window comes over the caller's.
    TWorkProgress progress("WriteProgress", tr("Change data"), tr("Writing the chosen players..."),
                           qint64(m_selected.size()), parentWidget());
    // The exporter reports its progress to the progress window through this callback.
    exporter.Progress = progress.Callback();
    try {
        exporter.Export(&m_selected, HeaderOptions, BorderOptions, m_dataFile);
    } catch (const std::exception&) {
        // An exception after the progress window was cancelled counts as a cancelled write and
        // returns false. Any other error goes to the caller.
        if (progress.Cancelled())
            return false;
        throw;
    }
    return true;
}

int ShowChangeData(TDataStore& store, int& selected, QWidget* parent) {
    TReportChangeDataForm form(
        store, TPaths::DataRoot() + QStringLiteral("Export/exportfromReportview.xml"), parent);
    int result = QDialog::Rejected;
    try {
        form.Prepare();
        result = form.exec();
        // Only an accepted dialog writes. False from WriteDataFile means the write was cancelled.
        if (result == QDialog::Accepted && !form.WriteDataFile())
            result = QDialog::Rejected; // cancelled: the old file stays
    } catch (const std::exception& error) {
        // Errors from Prepare, from the dialog or from the write are shown over the parent and
        // give Rejected.
        TMessageDialogs::ShowException(error, parent);
        result = QDialog::Rejected;
    }
    // Set in every case, Rejected included, from the form's current list of chosen players.
    selected = static_cast<int>(form.SelectedPlayers().size());
    return result;
}

int ShowChangeData(int& selected, QWidget* parent) {
    return ShowChangeData(GlobalContext().store, selected, parent);
}
