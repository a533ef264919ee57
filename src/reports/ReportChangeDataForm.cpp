#include "reports/ReportChangeDataForm.h"

#include "app/Paths.h"
#include "exchange/KIVXMLExport.h"
#include "exchange/KIVXMLImport.h"
#include "model/TeamInfo.h"
#include "shell/DataModule1.h"
#include "shell/GlobalContext.h"
#include "shell/MessageDialogs.h"
#include "store/DataStore.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

constexpr int PlayerRole = Qt::UserRole + 1; // the player id on level-3 nodes

std::unique_ptr<TPlayerInfo> CopyPlayer(const TPlayerInfo& player) {
    auto copy = std::make_unique<TPlayerInfo>(player);
    copy->timecreated = QDateTime(); // a moved player is a new record
    return copy;
}

void RemovePlayer(TPlayerList& list, int playerId) {
    for (auto i = list.size(); i-- > 0;)
        if (list[i]->playerid == playerId)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

// A node's texts from the root down: what finds the node again after a rebuild.
QString PathOf(const QTreeWidgetItem* item) {
    QString path;
    for (; item != nullptr; item = item->parent())
        path.prepend(item->text(0) + QChar(0));
    return path;
}

QSet<QString> CollapsedNodes(QTreeWidget* tree) {
    QSet<QString> collapsed;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount() > 0 && !(*it)->isExpanded())
            collapsed.insert(PathOf(*it));
    return collapsed;
}

void Collapse(QTreeWidget* tree, const QSet<QString>& collapsed) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount() > 0 && collapsed.contains(PathOf(*it)))
            (*it)->setExpanded(false);
}

QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& text, const QIcon& icon) {
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    auto* item = new QTreeWidgetItem(parent, {text});
    item->setIcon(0, icon);
    return item;
}

} // namespace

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

    auto newTree = [selection](const char* name) {
        auto* tree = new QTreeWidget(selection);
        tree->setObjectName(name);
        tree->setHeaderHidden(true);
        tree->setColumnCount(1);
        return tree;
    };
    AvailableTree = newTree("AvailableTree");
    SelectedTree = newTree("SelectedTree");
    auto newButton = [selection](const char* name, const QString& text, const QString& tip) {
        auto* button = new QPushButton(text, selection);
        button->setObjectName(name);
        button->setToolTip(tip);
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
    connect(AvailableTree, &QTreeWidget::itemDoubleClicked, this, &TReportChangeDataForm::MoveRight);
    connect(SelectedTree, &QTreeWidget::itemDoubleClicked, this, &TReportChangeDataForm::MoveLeft);
    setTabOrder(AvailableTree, MoveRightButton);
    setTabOrder(MoveRightButton, MoveRightAllButton);
    setTabOrder(MoveRightAllButton, MoveLeftButton);
    setTabOrder(MoveLeftButton, MoveLeftAllButton);
    setTabOrder(MoveLeftAllButton, SelectedTree);
}

void TReportChangeDataForm::Prepare() {
    m_available.clear();
    m_selected.clear();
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
    std::erase_if(m_available,
                  [&](const auto& player) { return selectedIds.contains(player->playerid); });
    Rebuild();
}

QString TReportChangeDataForm::CountText(int count, const QString& kind) {
    if (count == 0)
        return QStringLiteral("No %1 Players").arg(kind);
    return QStringLiteral("%1 %2 Player%3").arg(count).arg(kind, count == 1 ? "" : "s");
}

void TReportChangeDataForm::BuildTree(QTreeWidget* tree, const TPlayerList& players) {
    tree->clear();
    const QIcon groupIcon = TDataModule1::Icon("team16");
    auto* root = new QTreeWidgetItem(tree, {m_club.name_official});
    root->setIcon(0, TDataModule1::Icon("club16"));
    const QIcon playerIcon = TDataModule1::Icon("player16");
    QMap<int, std::pair<QString, QString>> teams; // read each team once
    for (const auto& player : players) {
        if (!teams.contains(player->default_teamid)) {
            TTeamInfo team;
            try {
                if (m_store.IsOpen())
                    m_store.GetTeam(player->default_teamid, team);
            } catch (const std::exception&) {
                // an unreadable team lands under empty names
            }
            teams.insert(player->default_teamid, {team.teamname, team.teamsubname});
        }
        const auto& [name, subName] = teams.value(player->default_teamid);
        QTreeWidgetItem* sub = Child(Child(root, name, groupIcon), subName, groupIcon);
        auto* item = new QTreeWidgetItem(sub, {player->name_first + ' ' + player->name_last});
        item->setIcon(0, playerIcon);
        item->setData(0, PlayerRole, player->playerid);
    }
    tree->expandAll();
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
    Rebuild();
    Collapse(AvailableTree, available);
    Collapse(SelectedTree, selected);
}

void TReportChangeDataForm::MoveOne(QTreeWidget* sourceTree, TPlayerList& source,
                                   TPlayerList& target) {
    const QTreeWidgetItem* item = sourceTree->currentItem();
    if (!item || !item->data(0, PlayerRole).isValid())
        return;
    const int playerId = item->data(0, PlayerRole).toInt();
    const auto found = std::find_if(source.begin(), source.end(),
                                    [&](const auto& p) { return p->playerid == playerId; });
    if (found == source.end())
        return;
    target.push_back(CopyPlayer(**found));
    RemovePlayer(source, playerId);
    RebuildKeepingExpansion();
}

void TReportChangeDataForm::MoveAll(TPlayerList& source, TPlayerList& target) {
    for (auto i = source.size(); i-- > 0;)
        target.push_back(CopyPlayer(*source[i]));
    for (auto i = target.size(); i-- > 0;)
        RemovePlayer(source, target[i]->playerid);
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

void TReportChangeDataForm::WriteDataFile() const {
    TKIVXMLExport exporter;
    if (m_store.IsOpen()) {
        exporter.DatabaseFile = m_store.DatabaseFile();
        TTeamList teams;
        m_store.GetTeams(teams);
        for (const auto& team : teams)
            exporter.Teams.insert(team->teamid, {team->teamname, team->teamsubname});
    }
    QDir().mkpath(QFileInfo(m_dataFile).path());
    exporter.Export(&m_selected, HeaderOptions, BorderOptions, m_dataFile);
}

int ShowChangeData(TDataStore& store, int& selected, QWidget* parent) {
    TReportChangeDataForm form(
        store, TPaths::DataRoot() + QStringLiteral("Export/exportfromReportview.xml"), parent);
    int result = QDialog::Rejected;
    try {
        form.Prepare();
        result = form.exec();
        if (result == QDialog::Accepted)
            form.WriteDataFile();
    } catch (const std::exception& error) {
        TMessageDialogs::ShowException(error, parent);
        result = QDialog::Rejected;
    }
    selected = static_cast<int>(form.SelectedPlayers().size());
    return result;
}

int ShowChangeData(int& selected, QWidget* parent) {
    return ShowChangeData(GlobalContext().store, selected, parent);
}
