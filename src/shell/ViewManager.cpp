/*
 * Keeps the registered views, owned through unique_ptr, and switches the main window between them.
 * SetupHost records the four menu roots and two panels that RegisterView and a main view's
 * ShowView use, so it must run before views are registered. SwitchToView hides the current view
 * and shows the next. MergeMenus rebuilds the menu roots from a form's popups by sharing its
 * actions and copying its sub-menus.
 */
#include "shell/ViewManager.h"

#include "shell/BaseViewForm.h"

#include <QDebug>
#include <QMenu>

namespace {
// A dynamic property set on sub-menu copies, so MergeMenus can tell them from other child menus of
// a root.
const char* const CopyMarker = "palvaneMenuCopy";
}

TViewManager::TViewManager() = default;
TViewManager::~TViewManager() = default;

void TViewManager::SetupHost(QMenu* fileMenu, QMenu* viewMenu, QMenu* editMenu, QMenu* toolsMenu,
                             QWidget* toolBarPanel, QWidget* embedPanel) {
    m_fileMenu = fileMenu;
    m_viewMenu = viewMenu;
    m_editMenu = editMenu;
    m_toolsMenu = toolsMenu;
    m_toolBarPanel = toolBarPanel;
    m_embedPanel = embedPanel;
}

TView* TViewManager::RegisterView(const QString& name, TBaseViewForm* form, QWidget* panel,
                                  TViewKind kind) {
    QWidget* host = nullptr;
    if (kind == vkMainView)
        host = m_embedPanel;
    else if (kind == vkPanelView)
        host = panel;
    else
        return nullptr;
    // The view lives until Clear or the manager's end; the returned pointer stays valid until
    // then.
    m_views.push_back(std::make_unique<TView>(this, host, name, kind, form));
    return m_views.back().get();
}

TView* TViewManager::FindView(const QString& name) const {
    for (const auto& view : m_views)
        if (view->Name() == name)
            return view.get();
    return nullptr;
}

void TViewManager::SwitchToView(const QString& name) {
    // Compared by name, so switching to the current view keeps it shown without a hide and show.
    if (m_current && m_current->Name() == name)
        return;
    TView* next = FindView(name);
    if (!next) {
        // Leave the current view in place rather than show an empty window.
        qWarning() << "SwitchToView: no view registered as" << name;
        return;
    }
    if (m_current)
        m_current->HideView();
    next->ShowView();
    m_current = next;
}

void TViewManager::MergeMenus(TBaseViewForm* form) {
    const std::pair<QMenu*, QMenu*> pairs[] = {
        {m_fileMenu, form->BV_File_PopupMenu},
        {m_viewMenu, form->BV_View_PopupMenu},
        {m_editMenu, form->BV_Edit_PopupMenu},
        {m_toolsMenu, form->BV_Tools_PopupMenu},
    };
    for (const auto& [target, source] : pairs) {
        if (!target)
            continue;
        // QMenu::clear removes all actions but deletes only those the menu owns and no other
        // widget shows, so shared source actions survive.
        target->clear();
        // Sub-menus copied by an earlier merge belong to the target; free them too.
        for (QMenu* old : target->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            if (old->property(CopyMarker).toBool())
                delete old;
        CopyMenuItems(source, target);
    }
}

void TViewManager::CopyMenuItems(const QMenu* source, QMenu* target) {
    for (QAction* item : source->actions()) {
        if (QMenu* sub = item->menu()) {
            // A sub-menu gets a new menu of its own, owned by the target, so that clearing
            // the target frees it; its items are copied the same way.
            QMenu* copy = target->addMenu(item->icon(), item->text());
            copy->setProperty(CopyMarker, true);
            copy->menuAction()->setToolTip(item->toolTip());
            copy->menuAction()->setStatusTip(item->statusTip());
            copy->menuAction()->setEnabled(item->isEnabled());
            copy->menuAction()->setVisible(item->isVisible());
            copy->menuAction()->setData(item->data());
            CopyMenuItems(sub, copy);
        } else if (item->isSeparator()) {
            target->addSeparator();
        } else {
            target->addAction(item);
        }
    }
}

void TViewManager::Clear() {
    // Cleared before the views are destroyed so m_current never points at a freed view.
    m_current = nullptr;
    m_views.clear();
    SetupHost(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TViewManager& ViewManager() {
    // Built on the first call and destroyed at program exit.
    static TViewManager manager;
    return manager;
}
