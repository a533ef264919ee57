#pragma once

#include "model/PlayerInfo.h"
#include "platform/Object.h"
#include "app/Listener.h"
#include "statistics/BirthdayFigures.h"

#include <QDate>
#include <QWidget>

#include <array>

class QAction;
class QLabel;
class QMenu;
class QTreeView;
class TBirthdayModel;
class TDataStore;
class TStatisticsViewEventHandler;

// The birthday overview: every player by month of birth with age and next birthday, and
// below the list the average age, the oldest and youngest person and the next three
// birthdays. A click on a player, in the list or in the summary, selects him on the
// Statistics view's dispatcher. It refreshes on evReload, at once when shown, else when
// next shown.
class TBirthdaySubForm : public QWidget, public IListener, public TObject {
    Q_OBJECT
public:
    // Reads the players of the store, while it has a database open; selections go to the
    // dispatcher.
    TBirthdaySubForm(TDataStore& store, TStatisticsViewEventHandler& events,
                     QWidget* parent = nullptr);
    ~TBirthdaySubForm() override;

    QString GetName() const override;
    void Notify(TEventCode code, TObject* object, const QString& text) override;

    // Reads the players and recomputes every figure for Today().
    void Refresh();
    // Fixes the day the figures are computed for (tests); an invalid date returns to
    // the current date.
    void PinToday(const QDate& today) { m_pinnedToday = today; }
    QDate Today() const;

    // The listed players, month by month.
    const TBirthdayFigures::TPlayerRefs& Players() const { return m_players; }
    const TBirthdayFigures& Figures() const { return m_figures; }
    TBirthdayModel* Model() const { return m_model; }
    bool RefreshPending() const { return m_refreshOnShow; }

    // The summary labels, in the order of LabelIds().
    enum TSummaryLabel { slOldest, slYoungest, slNext1, slNext2, slNext3, SummaryLabelCount };
    QLabel* SummaryLabel(TSummaryLabel which) const { return m_summary[which]; }
    // The player id a summary label names, -1 for none.
    int LabelPlayerId(TSummaryLabel which) const { return m_labelIds[which]; }

    // Handlers.
    void TreeListChangeNode(const QModelIndex& current);
    void SummaryLabelClick(TSummaryLabel which);
    void UpdateMenuItemClick();

    QTreeView* TreeList = nullptr;
    QLabel* EmptyStateLabel = nullptr;
    QLabel* AverageDynamicLabel = nullptr;
    QLabel* OldestDynamicLabel = nullptr;
    QLabel* YoungestDynamicLabel = nullptr;
    QLabel* NextBirthdayDynamicLabel01 = nullptr;
    QLabel* NextBirthdayDynamicLabel02 = nullptr;
    QLabel* NextBirthdayDynamicLabel03 = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* UpdateMenuItem = nullptr;
    QAction* ExportMenuItem = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void SetLabel(TSummaryLabel which, const QString& text, int playerId);
    void ShowSummary();
    void Hover(TSummaryLabel which, bool entered);
    const TPlayerBirthday* FindPlayer(int playerId) const;
    // Tells the others about the listed player, with his whole record.
    void SelectPlayer(const TPlayerBirthday* player);

    TDataStore& m_store;
    TStatisticsViewEventHandler& m_events;
    TPlayerBirthdayList m_read; // as the data store gave them; empty between refreshes
    TPlayerBirthdayList m_list; // the listed players, month by month
    TPlayerInfo m_selected;
    TBirthdayFigures::TPlayerRefs m_players;
    TBirthdayFigures m_figures;
    TBirthdayModel* m_model = nullptr;
    QDate m_pinnedToday;
    bool m_refreshOnShow = true;
    std::array<QLabel*, SummaryLabelCount> m_summary{};
    std::array<int, SummaryLabelCount> m_labelIds{};
};
