#pragma once

#include "shell/BaseViewForm.h"
#include "shell/Context.h"
#include "store/LastOwnChange.h"

#include <memory>

class QAction;
class QSplitter;
class TClubTreeSubForm;
class TInformationSubForm;
class TPlayerGridSubForm;
class TQuickFilterSubForm;

// The Management view: club tree and information pane on the left, quick filter and
// player grid on the right. It registers its sub-forms with the Management view
// dispatcher, keeps the pane visibility in the settings store and enables the
// new-record actions so that Ctrl+N creates the next missing thing: club, team, player.
class TManagmentViewForm : public TBaseViewForm {
    Q_OBJECT
public:
    static constexpr const char* ViewName = "View - Managementview";

    // Registers itself with the view manager and switches to itself.
    explicit TManagmentViewForm(const TContext& context, QWidget* parent = nullptr);
    ~TManagmentViewForm() override;

    void Notify(TEventCode code, TObject* object, const QString& text) override;

    void ShowInformationPane(bool visible);
    void ShowFolderPane(bool visible);
    void ShowQuickFilterPane(bool visible);

    QWidget* ManagmentViewLeftsidePanel = nullptr;
    QWidget* TreelistPanel = nullptr;
    QWidget* InformationSeperatorPanel = nullptr;
    QWidget* InfoContainerPanel = nullptr;
    QSplitter* MainSplitter = nullptr;
    QWidget* ManagmentViewWorkspacePanel = nullptr;
    QWidget* QuickFilterContainerPanel = nullptr;
    QWidget* QuickFilterSeparatorPanel = nullptr;

    TInformationSubForm* InformationPane = nullptr;
    TQuickFilterSubForm* QuickFilter = nullptr;
    TPlayerGridSubForm* PlayerGrid = nullptr;
    TClubTreeSubForm* ClubTree = nullptr;

    QAction* MV_QuickFilterAction = nullptr;
    QAction* MV_FolderAction = nullptr;
    QAction* MV_InformationAction = nullptr;
    QAction* MV_CustomizeViewAction = nullptr;
    QAction* MV_PrintAction = nullptr;
    QAction* MV_TextfileExportAction = nullptr;
    QAction* MV_CsvExportAction = nullptr;
    QAction* MV_ImportPlayersAction = nullptr;
    QAction* MV_OutlookbarAction = nullptr;
    // Ctrl+Z: takes back this user's last deletion of a player or team, or his last change
    // of a player's, team's, club's or contact's fields, since the program's start. Named
    // "Undo Delete" or "Undo Change" by what it would take back; disabled with nothing.
    QAction* MV_UndoDeleteAction = nullptr;
    void MV_UndoDeleteActionExecute();
    // Names and enables the undo by what the history holds now.
    void RefreshUndo();

private:
    void BuildLayout();
    void CreateActions();
    void BuildMenus();
    void MV_CustomizeViewActionExecute();
    void MV_ImportPlayersActionExecute();
    // An open database that may be written to.
    bool CanImport() const;
    void Reload();
    // Once the events of this round are handled.
    void RefreshUndoLater();

    TContext m_context;
    std::unique_ptr<TLastOwnChange> m_undo;
    bool m_undoRefreshPending = false;
};
