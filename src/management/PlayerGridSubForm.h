#pragma once

#include "management/PlayerCache.h"
#include "model/ColumnData.h"
#include "model/Filter.h"
#include "model/PlayerInfo.h"
#include "shell/Context.h"
#include "app/Listener.h"
#include "shell/PlayerGridTarget.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QTimer;
class QTreeView;
class TCommonActionsDataModule;
class TPlayerGridModel;

// The player grid of the Management view: the players that pass the filter (teams chosen
// in the club tree, first letter chosen in the quick filter) with the columns, widths and
// sort order of the user's column layout. Listens on the Management view dispatcher.
class TPlayerGridSubForm : public QWidget, public IListener, public IPlayerGridTarget {
    Q_OBJECT
public:
    // The column layout is read and written in the context's settings; actions: the
    // common actions whose New Player item the popup menu shows (none without). Loads the
    // layout at once; the players are read when rows are first shown, as far as the
    // filter of that moment needs them (see TPlayerCache).
    explicit TPlayerGridSubForm(const TContext& context,
                                TCommonActionsDataModule* actions = nullptr,
                                QWidget* parent = nullptr);
    ~TPlayerGridSubForm() override;

    QString GetName() const override { return QStringLiteral("SubView - PlayerGrid"); }
    void Notify(TEventCode code, TObject* object, const QString& text) override;

    // Replaces the grid's columns by the layout's: position order, captions, widths,
    // alignments, visibility and the sort mark.
    void BuildGridColumns(const TColumnList& layout) override;
    // Rows for the players the filter accepts, sorted by the sort column. The rows point
    // into the list, which must outlive them (the grid's own list normally).
    void FillGridRows(const TPlayerList& players, const TFilter& filter) override;
    // A header click on column (or the simulated one after a rebuild): same column
    // reverses the direction, another sorts ascending; saves the layout unless building.
    void HeaderClick(int column);

    // Between these the rows are not filled (views see none): the filter changes of an
    // event cascade, such as the club tree choosing its first team, are applied once at
    // the end instead of reading players for each. Nestable.
    void BeginUpdate();
    void EndUpdate();

    // Reads the players again (as far as the filter needs them) and refills the rows,
    // keeping columns and sort order.
    void Reload();

    // The listed players in display order.
    std::vector<TPlayerInfo*> DisplayedPlayers() const;
    const TFilter& Filter() const { return m_filter; }
    const TColumnList& Columns() const { return m_columns; }
    const TPlayerCache& Cache() const { return m_cache; }

    QTreeView* Grid() const { return m_grid; }
    TPlayerGridModel* Model() const { return m_model; }
    QMenu* PopupMenu() const { return m_popupMenu; }
    QMenu* HeaderPopupMenu() const { return m_headerPopupMenu; }

    QAction* ModifyPlayerMenuItem() const { return m_modifyPlayerItem; }
    QAction* DeletePlayerAction() const { return m_deletePlayerAction; }
    QAction* HistoryAction() const { return m_historyAction; }
    QAction* ExportMemberDataAction() const { return m_exportMemberDataAction; }
    QAction* EraseMemberAction() const { return m_eraseMemberAction; }
    QAction* ExportTextFileAction() const { return m_exportTextFileAction; }
    QAction* ExportCsvAction() const { return m_exportCsvAction; }
    // The listed players as the CSV export writes them: the captions of the visible
    // columns in display order, then one row of cell texts per player.
    QList<QStringList> CsvRows() const;
    // The same, telling step the rows done after every thousand; empty when step said
    // to stop.
    QList<QStringList> CsvRows(const std::function<bool(qint64 done, qint64 total)>& step) const;
    QAction* PrintAction() const { return m_printAction; }
    QAction* CustomizeViewAction() const { return m_customizeViewAction; }
    QAction* AdjustColumnsAction() const { return m_adjustColumnsAction; }
    QAction* ShowAllMenuItem() const { return m_showAllItem; }
    QAction* ViewQuickfilterMenuItem() const { return m_viewQuickfilterItem; }
    QAction* ViewFolderMenuItem() const { return m_viewFolderItem; }
    QAction* ViewInformationMenuItem() const { return m_viewInformationItem; }


private:
    void CreateActions(TCommonActionsDataModule* actions);
    void Rebuild();
    void Refilter();
    void SaveLayout();
    void UpdateMenuStates();
    TPlayerInfo* FocusedPlayer() const;

    void SelectionChanged();
    void ModifyPlayerMenuItemClick();
    void DeletePlayerActionExecute();
    // After a delete or an erasure: the views reload and the first row takes the focus.
    void PlayerGone();
    void HistoryActionExecute();
    void ExportMemberDataActionExecute();
    void EraseMemberActionExecute();
    void ExportTextFileActionExecute();
    void ExportCsvActionExecute();
    void PrintActionExecute();
    void CustomizeViewActionExecute();
    void AdjustColumnsActionExecute();

    TContext m_context;
    TPlayerCache m_cache;
    TColumnList m_columns;
    TFilter m_filter;
    bool m_building = false;
    int m_updating = 0;

    TPlayerGridModel* m_model;
    QTreeView* m_grid;
    QTimer* m_resizeSave = nullptr;
    QMenu* m_popupMenu = nullptr;
    QMenu* m_headerPopupMenu = nullptr;
    QAction* m_modifyPlayerItem = nullptr;
    QAction* m_deletePlayerAction = nullptr;
    QAction* m_historyAction = nullptr;
    QAction* m_exportMemberDataAction = nullptr;
    QAction* m_eraseMemberAction = nullptr;
    QAction* m_exportTextFileAction = nullptr;
    QAction* m_exportCsvAction = nullptr;
    QAction* m_printAction = nullptr;
    QAction* m_customizeViewAction = nullptr;
    QAction* m_adjustColumnsAction = nullptr;
    QAction* m_showAllItem = nullptr;
    QAction* m_viewQuickfilterItem = nullptr;
    QAction* m_viewFolderItem = nullptr;
    QAction* m_viewInformationItem = nullptr;
};
