#pragma once

#include "shell/BaseViewForm.h"
#include "shell/Context.h"

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TBirthdaySubForm;
class TInformationSubForm;

// The Statistics view: a small statistics tree above its own information pane on the
// left, the birthday overview on the right. It relays the main window's events to its
// sub-forms on the Statistics view dispatcher and keeps the pane's visibility in the
// settings store.
class TStatisticsViewForm : public TBaseViewForm {
    Q_OBJECT
public:
    static constexpr const char* ViewName = "View - Statisticsview";
    static inline const QString PaneName = QStringLiteral("SV_InformationPane");

    explicit TStatisticsViewForm(const TContext& context, QWidget* parent = nullptr);
    ~TStatisticsViewForm() override;

    void Notify(TEventCode code, TObject* object, const QString& text) override;

    // Pane, separator and the Information item follow; the setting is stored.
    void ShowInformationPane(bool visible);
    // Broadcasts evClubLoaded with the club and evShowTeam with the first team, if any;
    // while the view is hidden, when it is next shown.
    void LoadClubAndFirstTeam();

    // Handlers.
    void SV_InformationActionExecute();
    void SV_UpdateActionExecute();
    void FilterTreeListChangeNode(QTreeWidgetItem* current);

    QSplitter* MainSplitter = nullptr;
    QWidget* StatisticsViewLeftsidePanel = nullptr;
    QWidget* InformationSeperatorPanel = nullptr;
    QWidget* InfoContainerPanel = nullptr;
    QWidget* StatisticsViewWorkspacePanel = nullptr;
    QTreeWidget* FilterTreeList = nullptr;
    QMenu* FilterPopupMenu = nullptr;

    TInformationSubForm* InformationPane = nullptr;
    TBirthdaySubForm* BirthdayForm = nullptr;

    QAction* SV_InformationAction = nullptr;
    QAction* SV_UpdateAction = nullptr;
    QAction* SV_OutlookbarAction = nullptr;
    QAction* SV_PrintAction = nullptr;
    QAction* SV_TextfileExportAction = nullptr;

protected:
    void ViewShowing() override;

private:
    void CreateActions();
    void BuildLayout();
    void BuildTree();
    void BuildMenus();

    TContext m_context;
    // Owns the workspace's sub-forms (the birthday overview).
    std::vector<std::unique_ptr<QWidget>> m_subForms;
    bool m_clubPending = false;
};
