#pragma once

#include "shell/View.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QMenu;
class QWidget;
class TBaseViewForm;

// Switches the main window between the registered views: the shown view's form fills
// the embed panel, its tool bar sits in the tool bar panel and its four popup menus are
// merged into the main menu.
class TViewManager {
public:
    TViewManager();
    ~TViewManager();

    // Called once by the main window before any view is created.
    void SetupHost(QMenu* fileMenu, QMenu* viewMenu, QMenu* editMenu, QMenu* toolsMenu,
                   QWidget* toolBarPanel, QWidget* embedPanel);

    // A main view is hosted by the embed panel (the panel argument is ignored), a panel
    // view by the given panel. Any other kind registers nothing and gives nullptr.
    TView* RegisterView(const QString& name, TBaseViewForm* form, QWidget* panel, TViewKind kind);
    // The first view of that exact name, or nullptr.
    TView* FindView(const QString& name) const;
    // Hides the current view and shows the named one; nothing when it is current already
    // or was never registered.
    void SwitchToView(const QString& name);

    TView* Current() const { return m_current; }
    const std::vector<std::unique_ptr<TView>>& Views() const { return m_views; }
    QWidget* ToolBarPanel() const { return m_toolBarPanel; }
    QWidget* EmbedPanel() const { return m_embedPanel; }

    // Empties the File, View, Edit and Tools roots and copies the form's popup menus into
    // them.
    void MergeMenus(TBaseViewForm* form);
    // Appends a copy of every item of source to target, sub-menus at every depth. Items
    // share the source's actions, so caption, shortcut, state and execution stay theirs.
    static void CopyMenuItems(const QMenu* source, QMenu* target);

    // Forgets every view and the host (end of the main window, tests).
    void Clear();

private:
    std::vector<std::unique_ptr<TView>> m_views;
    TView* m_current = nullptr;
    QPointer<QMenu> m_fileMenu;
    QPointer<QMenu> m_viewMenu;
    QPointer<QMenu> m_editMenu;
    QPointer<QMenu> m_toolsMenu;
    QPointer<QWidget> m_toolBarPanel;
    QPointer<QWidget> m_embedPanel;
};

// The process-wide view manager.
TViewManager& ViewManager();
