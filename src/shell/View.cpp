/*
 * Docks and undocks one view's form in its host panel. m_shown guards both directions, so repeated
 * calls do nothing. Main views also hand their tool bar to the manager's tool bar panel and merge
 * their menus into the main menu.
 */
#include "shell/View.h"

#include "shell/BaseViewForm.h"
#include "shell/ViewManager.h"

#include <QLayout>

TView::TView(TViewManager* manager, QWidget* hostPanel, const QString& name, TViewKind kind,
             TBaseViewForm* form)
    : m_manager(manager), m_hostPanel(hostPanel), m_name(name), m_kind(kind), m_form(form) {}

void TView::ShowView() {
    if (m_shown || !m_form)
        return;
    if (m_hostPanel && m_hostPanel->layout())
        m_hostPanel->layout()->addWidget(m_form);
    else
        m_form->setParent(m_hostPanel);
    if (m_kind == vkMainView) {
        m_form->DockToolBar(m_manager->ToolBarPanel());
        m_manager->MergeMenus(m_form);
    }
    m_form->setVisible(true);
    m_shown = true;
}

void TView::HideView() {
    if (!m_shown)
        return;
    // Cleared first, so a view whose form is gone still counts as hidden.
    m_shown = false;
    if (!m_form)
        return;
    if (m_hostPanel && m_hostPanel->layout())
        m_hostPanel->layout()->removeWidget(m_form);
    m_form->setParent(nullptr);
    if (m_kind == vkMainView)
        m_form->UndockToolBar();
    m_form->setVisible(false);
}
