/*
 * Gives a list view a keyboard path to its context menu: one action, owned by the view, carries
 * both keys and pops the menu up at the focused row.
 */
#include "management/ContextMenuKey.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>

QAction* TContextMenuKey::Attach(QAbstractItemView* view, QMenu* menu) {
    auto* action = new QAction(view);
    action->setObjectName("ContextMenuKeyAction");
    action->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)});
    // WidgetShortcut keeps the keys from firing while another widget has the focus, so several
    // lists can each attach their own menu without clashing.
    action->setShortcutContext(Qt::WidgetShortcut);
    view->addAction(action);
    QObject::connect(action, &QAction::triggered, menu, [view, menu] {
        // Below the focused row when it is in sight, else at the list's corner.
        const QRect row = view->visualRect(view->currentIndex());
        const QPoint at =
            view->viewport()->rect().contains(row.bottomLeft()) ? row.bottomLeft() : QPoint(0, 0);
        menu->popup(view->viewport()->mapToGlobal(at));
    });
    return action;
}
