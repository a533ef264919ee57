#pragma once

class QAbstractItemView;
class QAction;
class QMenu;

// Shift+F10 and the Menu key open a list's context menu at its focused row, as the right
// mouse button does at the pointer.
class TContextMenuKey {
public:
    // The action is the view's; it works while the view has the keyboard focus.
    static QAction* Attach(QAbstractItemView* view, QMenu* menu);
};
