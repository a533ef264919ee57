#pragma once

#include "platform/Object.h"
#include "shell/Listener.h"

#include <QWidget>

class QMenu;
class QToolBar;
class QToolButton;

// Base of the three main views. A view brings its own tool bar, which the main window
// hosts while the view is shown, and four popup menus whose items are merged into the
// main menu's File, Edit, View and Tools roots. Only the items' actions survive the
// merge, so every item a view puts into these menus must be bound to a QAction.
//
// A view registers itself with ViewManager() in its own constructor and answers to the
// main dispatcher through GetName / Notify.
class TBaseViewForm : public QWidget, public IListener, public TObject {
    Q_OBJECT
public:
    explicit TBaseViewForm(QWidget* parent = nullptr);
    ~TBaseViewForm() override;

    // Moves BV_ToolBar into the given panel (the main window's tool bar host).
    virtual void DockToolBar(QWidget* panel);
    // Moves BV_ToolBar back onto the view form.
    virtual void UndockToolBar();

    QToolBar* BV_ToolBar = nullptr;
    // Drop-down "New" button; its menu is BV_NewPopupMenu.
    QToolButton* BV_ToolButton = nullptr;
    // Bound to CA_UpdateAllAction ("Update", F5).
    QToolButton* BV_UpdateToolButton = nullptr;

    QMenu* BV_NewPopupMenu = nullptr;
    QMenu* BV_File_PopupMenu = nullptr;
    QMenu* BV_Edit_PopupMenu = nullptr;
    QMenu* BV_View_PopupMenu = nullptr;
    QMenu* BV_Tools_PopupMenu = nullptr;
};
