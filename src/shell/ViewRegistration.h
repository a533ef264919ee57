#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;
class TBaseViewForm;
class TEventHandler;
struct TContext;

// Builds one view for the main window; the view registers itself with the view manager
// in its constructor. The context is the program's, with the main window's actions.
using TViewFactory = std::function<TBaseViewForm*(const TContext& context, QWidget* parent)>;

// One view of the program: everything the main window, the side bar, the View menu's
// Go To actions (Ctrl+1, Ctrl+2 ... in list order) and the information panes need to know
// about it. The program lists its views once; a view is one line there.
struct TViewRegistration {
    QString name;        // the view manager's and main dispatcher's name
    QString headerText;  // "Management": header, and "Current view: Management"
    QString headerIcon;  // the header icon's resource name
    QString sideBarText; // the side bar item's caption
    QString sideBarIcon; // the side bar's 32 x 32 image ("management32")
    QString gotoName;    // object name of its Go To action ("CA_GotoManagementviewAction")
    QString gotoText;    // the Go To action's caption
    QString gotoIcon;    // the Go To action's 16 x 16 image ("management16")
    // The view's own dispatcher (its sub-forms and information pane), nullptr for none.
    TEventHandler* dispatcher = nullptr;
    // Where the view keeps its settings (TKIVRegistry::ManagementKey ...), among them
    // whether its information pane is shown.
    QString settingsKey;
    // Empty: the view is left out (its side bar item and Go To action are disabled).
    TViewFactory factory;
};

using TViewList = std::vector<TViewRegistration>;
