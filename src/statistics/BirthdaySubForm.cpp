/*
 * Shows the birthday overview: a tree of players by month with their ages and next birthdays, and
 * a summary of the average age, the oldest, the youngest and the three next birthdays. Refresh
 * reads the birthdays from the store, orders them into m_list and points m_players at it. It then
 * computes m_figures and hands both to the model, and the summary labels read the same positions.
 * Reloads arrive through Notify and wait while the form is hidden. Choosing a tree row, or a
 * summary label that names a player, reads that player's full record and broadcasts it as the
 * selected player.
 */
#include "statistics/BirthdaySubForm.h"

#include "app/StatisticsViewEventHandler.h"
#include "statistics/BirthdayModel.h"
#include "store/DataStore.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Shown in a next-birthday label when the figures have no player for it.
const QString NotAvailable = QStringLiteral("n/a");

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// Text for the oldest and youngest labels: age, then name and birth date.
QString PersonText(const TPlayerBirthday& player, int age) {
    return QStringLiteral("%1 years - %2 %3").arg(age).arg(player.FullName(), player.DateText());
}

} // namespace

TBirthdaySubForm::TBirthdaySubForm(TDataStore& store, TStatisticsViewEventHandler& events,
                                   QWidget* parent)
    : QWidget(parent), m_store(store), m_events(events) {
    setObjectName("TBirthdaySubForm");
    // -1 marks a summary label that names no player; such a label never looks like a link and
    // ignores clicks.
    m_labelIds.fill(-1);
    // The model is owned by the form and starts with no list, so its twelve months show empty
    // until the first refresh.
    m_model = new TBirthdayModel(this);
    BuildLayout();
}

TBirthdaySubForm::~TBirthdaySubForm() {
    // The view must not ask for rows of a list that is going away.
    TreeList->setModel(nullptr);
}

QString TBirthdaySubForm::GetName() const {
    return QStringLiteral("SubForm (StatisticsView) - Birthday Statistics");
}

void TBirthdaySubForm::BuildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    EmptyStateLabel = NewLabel(this, "EmptyStateLabel", tr("No database is open."));
    EmptyStateLabel->setContentsMargins(8, 6, 8, 6);
    EmptyStateLabel->hide();
    layout->addWidget(EmptyStateLabel);

    TreeList = new QTreeView(this);
    TreeList->setObjectName("TreeList");
    TreeList->setModel(m_model);
    TreeList->setUniformRowHeights(true);
    TreeList->setContextMenuPolicy(Qt::CustomContextMenu);
    TreeList->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeList->header()->setStretchLastSection(true);
    TreeList->header()->setSectionsMovable(false);
    // Fitting a column measures this many rows from the top: the first weeks of the year
    // give the widths as well as a thousand rows would, at a fraction of the time.
    TreeList->header()->setResizeContentsPrecision(200);
    layout->addWidget(TreeList, 1);

    auto* summary = new QWidget(this);
    summary->setObjectName("SummaryPanel");
    auto* summaryLayout = new QVBoxLayout(summary);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    summaryLayout->setSpacing(0);
    QLabel* heading = NewLabel(summary, "HeadingLabel", tr("Birthday Specific Statistics"));
    heading->setStyleSheet("QLabel { background: palette(mid); color: palette(bright-text);"
                           " font-weight: bold; padding: 3px 6px; }");
    summaryLayout->addWidget(heading);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(3);
    summaryLayout->addLayout(grid);

    AverageDynamicLabel = NewLabel(summary, "AverageDynamicLabel", NotAvailable);
    OldestDynamicLabel = NewLabel(summary, "OldestDynamicLabel", NotAvailable);
    YoungestDynamicLabel = NewLabel(summary, "YoungestDynamicLabel", NotAvailable);
    NextBirthdayDynamicLabel01 = NewLabel(summary, "NextBirthdayDynamicLabel01", NotAvailable);
    NextBirthdayDynamicLabel02 = NewLabel(summary, "NextBirthdayDynamicLabel02", NotAvailable);
    NextBirthdayDynamicLabel03 = NewLabel(summary, "NextBirthdayDynamicLabel03", NotAvailable);
    // m_summary is indexed by the summary label values, with the three next-birthday labels
    // consecutive from slNext1. The average label is not in it, so it never acts as a link.
    m_summary = {OldestDynamicLabel, YoungestDynamicLabel, NextBirthdayDynamicLabel01,
                 NextBirthdayDynamicLabel02, NextBirthdayDynamicLabel03};

    grid->addWidget(NewLabel(summary, "AverageLabel", tr("Average Age:")), 0, 0);
    grid->addWidget(AverageDynamicLabel, 0, 1);
    grid->addWidget(NewLabel(summary, "OldestLabel", tr("Oldest Person:")), 1, 0);
    grid->addWidget(OldestDynamicLabel, 1, 1);
    grid->addWidget(NewLabel(summary, "YoungestLabel", tr("Youngest Person:")), 2, 0);
    grid->addWidget(YoungestDynamicLabel, 2, 1);
    grid->addWidget(NewLabel(summary, "NextBirthdaysLabel", tr("Next Birthdays:")), 3, 0,
                    Qt::AlignTop);
    grid->addWidget(NextBirthdayDynamicLabel01, 3, 1);
    grid->addWidget(NextBirthdayDynamicLabel02, 4, 1);
    grid->addWidget(NextBirthdayDynamicLabel03, 5, 1);
    grid->setColumnStretch(1, 1);
    // The form filters these labels' events itself to give them hover and click behaviour.
    for (QLabel* label : m_summary)
        label->installEventFilter(this);
    layout->addWidget(summary);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    // F5 is the program-wide update; here it is only shown in the menu.
    UpdateMenuItem = PopupMenu->addAction(tr("Update"));
    UpdateMenuItem->setObjectName("UpdateMenuItem");
    UpdateMenuItem->setShortcut(QKeySequence(Qt::Key_F5));
    UpdateMenuItem->setShortcutContext(Qt::WidgetShortcut);
    ExportMenuItem = PopupMenu->addAction(tr("Export To Textfile..."));
    ExportMenuItem->setObjectName("ExportMenuItem");
    ExportMenuItem->setEnabled(false); // no export of this list exists

    connect(UpdateMenuItem, &QAction::triggered, this, &TBirthdaySubForm::UpdateMenuItemClick);
    connect(TreeList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu->popup(TreeList->viewport()->mapToGlobal(at));
    });
    // The selection follows the current row, including moves by keyboard; a month node selects
    // nobody.
    connect(TreeList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { TreeListChangeNode(current); });
}

QDate TBirthdaySubForm::Today() const {
    // A valid m_pinnedToday replaces the clock, so the figures can be computed for a fixed day.
    return m_pinnedToday.isValid() ? m_pinnedToday : QDate::currentDate();
}

void TBirthdaySubForm::Notify(TEventCode code, TObject*, const QString&) {
    if (code != evReload)
        return;
    // A hidden overview reads the players when it is next shown.
    if (isVisible())
        Refresh();
    else
        m_refreshOnShow = true;
}

void TBirthdaySubForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a reload missed while hidden refreshes here; an ordinary show keeps the current list.
    if (m_refreshOnShow)
        Refresh();
}

void TBirthdaySubForm::Refresh() {
    m_refreshOnShow = false;
    // The view lets go of the rows before the list they point into changes.
    m_model->SetPlayers(nullptr, nullptr);
    // m_players points into m_list, so both are emptied together; with no database open they stay
    // empty.
    m_players.clear();
    m_list.clear();
    const bool open = m_store.IsOpen();
    EmptyStateLabel->setVisible(!open);
    if (open) {
        // OrderByBirthday moves every player out of m_read into m_list. Both are members and keep
        // their capacity for the next refresh.
        m_store.GetPlayerBirthdays(m_read);
        // In birthday order in memory too: the figures and the view then walk it in order.
        TBirthdayFigures::OrderByBirthday(m_read, m_list);
        m_players = TBirthdayFigures::Refs(m_list);
    }
    // This runs even when nothing was read and resets every figure: ValidCount 0, Oldest and
    // Youngest -1, no next birthdays.
    m_figures.Compute(m_players, Today());
    m_model->SetPlayers(&m_players, &m_figures);

    // Every month is expanded, then each column but the last is fitted; the last column stretches
    // to the remaining width.
    TreeList->expandAll();
    for (int column = 0; column < TBirthdayModel::ColumnCount - 1; ++column)
        TreeList->resizeColumnToContents(column);
    ShowSummary();
}

void TBirthdaySubForm::ShowSummary() {
    // With no valid birth date, the average, oldest and youngest go blank rather than "n/a".
    if (m_figures.ValidCount() == 0) {
        AverageDynamicLabel->clear();
        SetLabel(slOldest, QString(), -1);
        SetLabel(slYoungest, QString(), -1);
    } else {
        AverageDynamicLabel->setText(TBirthdayFigures::AverageText(m_figures.Average()));
        for (auto [which, at] : {std::pair{slOldest, m_figures.Oldest()},
                                 std::pair{slYoungest, m_figures.Youngest()}}) {
            // Oldest and Youngest are positions in m_players, and they are valid here because
            // ValidCount is above 0.
            const TPlayerBirthday& player = *m_players[static_cast<size_t>(at)];
            SetLabel(which, PersonText(player, m_figures.Entry(at).age), player.playerid);
        }
    }

    const std::vector<int>& next = m_figures.Next();
    for (int slot = 0; slot < TBirthdayFigures::NextCount; ++slot) {
        const auto which = static_cast<TSummaryLabel>(slNext1 + slot);
        // A next-birthday slot is blank when there are no players at all. Otherwise it shows a
        // player while the figures have one for that slot, and "n/a" beyond that. For example, two
        // valid players leave the third slot "n/a", and players whose dates are all invalid leave
        // all three "n/a".
        if (m_players.empty()) {
            SetLabel(which, QString(), -1);
        } else if (slot < static_cast<int>(next.size())) {
            const int at = next[static_cast<size_t>(slot)];
            const TPlayerBirthday& player = *m_players[static_cast<size_t>(at)];
            SetLabel(which,
                     QStringLiteral("%1  (%2) - %3")
                         .arg(player.FullName(), player.DateText(),
                              TBirthdayModel::NextBirthdayText(player, m_figures.Entry(at))),
                     player.playerid);
        } else {
            SetLabel(which, NotAvailable, -1);
        }
    }
    update();
}

void TBirthdaySubForm::SetLabel(TSummaryLabel which, const QString& text, int playerId) {
    // A label that named someone under the mouse must not stay blue for nobody.
    Hover(which, false);
    m_summary[which]->setText(text);
    // The id stored here is what a click looks up; -1 makes the label ignore clicks.
    m_labelIds[which] = playerId;
    // Re-applies the hover look for the new id while the mouse still rests on the label.
    if (m_summary[which]->underMouse())
        Hover(which, true);
}

const TPlayerBirthday* TBirthdaySubForm::FindPlayer(int playerId) const {
    // A linear search of the current list; it returns nullptr when no player there has the id.
    for (const TPlayerBirthday* player : m_players)
        if (player->playerid == playerId)
            return player;
    return nullptr;
}

void TBirthdaySubForm::SelectPlayer(const TPlayerBirthday* player) {
    if (!player)
        return;
    // The list holds names and birth dates only; the others see the whole record.
    m_selected = TPlayerInfo();
    m_store.GetPlayer(player->playerid, m_selected);
    if (m_selected.playerid != player->playerid)
        return; // gone since the list was read
    // m_selected is a member, so the pointer broadcast here stays valid after this call until the
    // next selection overwrites it.
    m_events.Broadcast(evPlayerSelected, &m_selected);
}

void TBirthdaySubForm::TreeListChangeNode(const QModelIndex& current) {
    // A month node gives nullptr, so nothing is broadcast.
    SelectPlayer(m_model->Player(current));
}

void TBirthdaySubForm::SummaryLabelClick(TSummaryLabel which) {
    // Labels without a player ignore the click; a label with an id looks its player up in the
    // current list.
    if (m_labelIds[which] != -1)
        SelectPlayer(FindPlayer(m_labelIds[which]));
}

void TBirthdaySubForm::UpdateMenuItemClick() {
    // Reloads through the dispatcher instead of calling Refresh, so the reload reaches its
    // listeners and not only this list.
    m_events.Broadcast(evReload);
}

void TBirthdaySubForm::Hover(TSummaryLabel which, bool entered) {
    QLabel* label = m_summary[which];
    // Only a hovered label that names a player takes the link look: underlined, blue, with a hand
    // cursor. Every other case goes back to black text and the default cursor.
    const bool link = entered && m_labelIds[which] != -1;
    QFont font = label->font();
    font.setUnderline(link);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, link ? QColor(Qt::blue) : QColor(Qt::black));
    label->setPalette(palette);
    if (link)
        label->setCursor(Qt::PointingHandCursor);
    else
        label->unsetCursor();
}

bool TBirthdaySubForm::eventFilter(QObject* watched, QEvent* event) {
    // Finds which summary label the event belongs to; events of other watched objects only reach
    // the base call.
    for (int which = 0; which < SummaryLabelCount; ++which) {
        if (watched != m_summary[static_cast<size_t>(which)])
            continue;
        const auto label = static_cast<TSummaryLabel>(which);
        switch (event->type()) {
        case QEvent::Enter:
            Hover(label, true);
            break;
        case QEvent::Leave:
            Hover(label, false);
            break;
        case QEvent::MouseButtonRelease:
            // A left-button release counts as the click.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                SummaryLabelClick(label);
            break;
        default:
            break;
        }
    }
    // The event is never consumed here, so the labels still receive it.
    return QWidget::eventFilter(watched, event);
}
