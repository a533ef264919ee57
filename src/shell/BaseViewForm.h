#pragma once

#include "platform/Object.h"
#include "shell/Context.h"
#include "app/Listener.h"

#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QSplitter;
class QToolButton;
class QVBoxLayout;
class TCommonActionsDataModule;

// Base of the main views. A view brings its own tool bar, which the main window
// hosts while the view is shown, and four popup menus whose items are merged into the
// main menu's File, Edit, View and Tools roots. Only the items' actions survive the
// merge, so every item a view puts into these menus must be bound to a QAction.
//
// The base does what every view repeats: it builds the common parts of the menus from the
// common actions (File: New, Database Management, ..., Exit; Edit: Contact, Regional;
// View: Go To; Tools: Download Document Templates), registers the view under its name
// once the view is complete (RegisterView), answers to the main dispatcher under that
// name, sends the status and header broadcasts each time the view is shown, runs the
// New-actions rule and keeps the New tool button on the action it stands for.
class TBaseViewForm : public QWidget, public IListener, public TObject {
    Q_OBJECT
public:
    struct TViewInfo {
        QString name;       // the view manager's and dispatcher's name
        QString headerText; // "Management": header, and "Current view: Management"
        QString headerIcon; // the header icon's resource name
    };

    // The common actions are the context's (none in some tests); the view's broadcasts go
    // to the context's main dispatcher.
    TBaseViewForm(TViewInfo info, const TContext& context, QWidget* parent = nullptr);
    // For the old callers: GlobalContext(), and the given actions (CommonActions() when
    // nullptr).
    explicit TBaseViewForm(TViewInfo info, TCommonActionsDataModule* actions = nullptr,
                           QWidget* parent = nullptr);
    ~TBaseViewForm() override;

    QString GetName() const override { return m_info.name; }
    // Runs the New-actions rule after the events that change what exists. A view that
    // answers more events calls this first.
    void Notify(TEventCode code, TObject* object, const QString& text) override;

    // Moves BV_ToolBar into the given panel (the main window's tool bar host).
    virtual void DockToolBar(QWidget* panel);
    // Moves BV_ToolBar back onto the view form.
    virtual void UndockToolBar();

    TCommonActionsDataModule* Actions() const { return m_actions; }
    const TViewInfo& Info() const { return m_info; }
    const TContext& Context() const { return m_context; }

    QToolBar* BV_ToolBar = nullptr;
    // Drop-down "New" button; its menu is BV_NewPopupMenu; a click runs the New action it
    // stands for, and it is enabled with that action.
    QToolButton* BV_ToolButton = nullptr;
    // Bound to CA_UpdateAllAction ("Update", F5).
    QToolButton* BV_UpdateToolButton = nullptr;

    // One line over the view while no database is open, saying how to open one. The view
    // puts it at the top of its layout; the base shows and hides it.
    QLabel* BV_NoDatabaseLabel = nullptr;
    static constexpr const char* NoDatabaseText =
        "No database is open. Open one with File > Database Management > Database "
        "Operations... or Restore Database...";
    // Shows the line when no database is open, hides it otherwise.
    void UpdateNoDatabaseLabel();

    QMenu* BV_NewPopupMenu = nullptr;
    QMenu* BV_File_PopupMenu = nullptr;
    QMenu* BV_Edit_PopupMenu = nullptr;
    QMenu* BV_View_PopupMenu = nullptr;
    QMenu* BV_Tools_PopupMenu = nullptr;

protected:
    // Registers with the view manager and switches to the view when no view is current.
    // Called once at the end of the derived constructor, when the menus are complete.
    void RegisterView();
    // The view's own File items go between Database Management and Exit.
    void AddFileAction(QAction* action);
    QMenu* AddFileMenu(const QString& title);
    // A separator and the Help button after the New and Update buttons.
    void AddHelpToolButton();

    // The views' panels: a named plain widget, and a layout without margins or spacing.
    static QWidget* NewPanel(QWidget* parent, const QString& name);
    static QVBoxLayout* FlatLayout(QWidget* panel);
    // The view's whole area: the no-database line over a horizontal splitter.
    QSplitter* NewViewSplitter(const QString& name);

    void showEvent(QShowEvent* event) override;
    // Between the status text and the header broadcasts when the view is shown.
    virtual void ViewShowing() {}

private:
    void Build();
    void BuildCommonMenus();
    void UpdateNewButton();

    TViewInfo m_info;
    TContext m_context;
    TCommonActionsDataModule* m_actions;
    QAction* m_fileEnd = nullptr; // the separator before Exit
};
