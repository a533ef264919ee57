/*
 * Provides the shared test parts used by the shell tests. TTestView is a main view whose menus
 * hold actions parented to itself, and it registers with the view manager as it is built.
 * ShellTest creates the global context before the GUI fixture is set up and frees things in the
 * reverse order. TestViewRegistration turns a fixed table of three places into registrations whose
 * factories build TTestView objects.
 */
#include "ShellTestSupport.h"

#include "app/Glo.h"
#include "shell/MessageDialogs.h"
#include "shell/SplashForm.h"
#include "shell/ViewManager.h"

#include <QAction>
#include <QMenu>

TTestView::TTestView(const TContext& context, const QString& name, const QString& title,
                     const QString& iconName, bool switchToSelf, QWidget* parent)
    : TBaseViewForm({name, title, iconName}, context, parent) {
    fileAction = new QAction(title + " file", this);
    editAction = new QAction(title + " edit", this);
    viewAction = new QAction(title + " view", this);
    toolsAction = new QAction(title + " tools", this);
    deepAction = new QAction(title + " deep", this);
    BV_File_PopupMenu->addAction(fileAction);
    BV_File_PopupMenu->addSeparator();
    // The two nested sub-menus put deepAction three menu levels below the File popup.
    QMenu* sub = BV_File_PopupMenu->addMenu(title + " sub");
    QMenu* deeper = sub->addMenu(title + " deeper");
    deeper->addAction(deepAction);
    BV_Edit_PopupMenu->addAction(editAction);
    BV_View_PopupMenu->addAction(viewAction);
    BV_Tools_PopupMenu->addAction(toolsAction);

    // The view registers itself without a second widget; it switches to itself only when asked to,
    // which the factory does for place 0 alone.
    ViewManager().RegisterView(name, this, nullptr, vkMainView);
    if (switchToSelf)
        ViewManager().SwitchToView(name);
}

TTestView::~TTestView() = default;

void TTestView::Notify(TEventCode code, TObject* object, const QString& text) {
    // The base handling runs first, so the recorded codes reflect events the base view has already
    // handled.
    TBaseViewForm::Notify(code, object, text);
    received.push_back(code);
}

void TTestView::DockToolBar(QWidget* panel) {
    ++dockCount;
    TBaseViewForm::DockToolBar(panel);
}

void TTestView::showEvent(QShowEvent* event) {
    TBaseViewForm::showEvent(event);
    ++showCount;
}

void ShellTest::SetUp() {
    TGlo::Create();
    GuiTest::SetUp();
}

void ShellTest::TearDown() {
    // The splash is freed before the GUI fixture is torn down, and the global context is freed
    // last, the reverse of SetUp.
    TSplashForm::Free();
    GuiTest::TearDown();
    TGlo::Free();
}

TViewRegistration ShellTest::TestViewRegistration(int place, TTestView** made) {
    struct TPlace {
        const char* name;
        const char* title;
        const char* headerIcon;
        const char* sideBarText;
        const char* icon;
    };
    static const TPlace places[] = {
        {"View - Managementview", "Management", "ICON_TWOPERSONS_16X16", "Managment",
         "management"},
        {"View - Reportview", "Reports", "ICON_VIEW_REPORT_16X16.BMP", "Reports", "reports"},
        {"View - Statisticsview", "Statistics", "ICON_STATISTICSONEPIE_16X16", "Statistics",
         "statistics"},
    };
    // place must be 0, 1 or 2. Both the table and m_views are indexed without a check.
    const TPlace& p = places[place];
    TViewRegistration registration = m_views[size_t(place)];
    registration.headerText = p.title;
    registration.headerIcon = p.headerIcon;
    registration.sideBarText = p.sideBarText;
    // For example, "management" becomes "management32".
    registration.sideBarIcon = QString(p.icon) + "32";
    // The lambda copies p, whose pointers refer to string literals. made must still be valid
    // whenever the factory runs.
    registration.factory = [p, place, made](const TContext& context, QWidget* parent) {
        *made = new TTestView(context, p.name, p.title, p.headerIcon, place == 0, parent);
        return *made;
    };
    return registration;
}

QStringList CodeNames(const std::vector<TEventCode>& codes) {
    QStringList names;
    for (TEventCode code : codes)
        names << EventCodeName(code);
    return names;
}
