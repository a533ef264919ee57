/*
 * Checks how the view manager registers, finds and switches views, using a window laid out like
 * the main window. SetUp creates five menus and two panels, then passes four of the menus and both
 * panels to the shared `ViewManager()`. It then creates two test views; the tests show that
 * Management starts as the current view, docked in the embed panel with its menu items merged into
 * the four roots. The manager keeps its state between calls, so TearDown clears it before the
 * forms are destroyed. Help is never passed to the manager, so its items stay fixed.
 */
#include "ShellTestSupport.h"

#include "shell/CommonActionsDataModule.h"
#include "shell/DataModule1.h"
#include "shell/ViewManager.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// A host like the main window: four merge roots, a fixed Help root, two panels.
class ViewSwitchTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        images = std::make_unique<TDataModule1>();
        file = window.menuBar()->addMenu("&File");
        edit = window.menuBar()->addMenu("&Edit");
        view = window.menuBar()->addMenu("&View");
        tools = window.menuBar()->addMenu("&Tools");
        help = window.menuBar()->addMenu("&Help");
        auto* central = new QWidget(&window);
        auto* layout = new QVBoxLayout(central);
        toolBarPanel = new QWidget(central);
        toolBarPanel->setLayout(new QHBoxLayout);
        embedPanel = new QWidget(central);
        embedPanel->setLayout(new QVBoxLayout);
        layout->addWidget(toolBarPanel);
        layout->addWidget(embedPanel);
        window.setCentralWidget(central);
        // The roots are passed in the order File, View, Edit, Tools, which is not their order in
        // the menu bar. Help is left out, so a merge never touches it.
        ViewManager().SetupHost(file, view, edit, tools, toolBarPanel, embedPanel);
        // The last argument is the only difference that decides startup: Management (true) is
        // current and shown after SetUp, while Reports (false) stays hidden until a switch.
        management = std::make_unique<TTestView>(Context(), "View - Managementview", "Management",
                                                 "ICON_TWOPERSONS_16X16", true);
        reports = std::make_unique<TTestView>(Context(), "View - Reportview", "Reports",
                                              "ICON_VIEW_REPORT_16X16.BMP", false);
        // Made after the test views, whose menus then hold only their own items.
        actions = std::make_unique<TCommonActionsDataModule>(Context(), nullptr);
        // Help gets its items only after both views exist, so the Help test can compare this list
        // before and after switching.
        help->addAction(actions->CA_HelpAction);
        help->addSeparator();
        help->addAction(actions->CA_AboutKIVAction);
    }
    void TearDown() override {
        // Clearing comes first, so the manager drops its views while their forms still exist.
        ViewManager().Clear();
        management.reset();
        reports.reset();
        actions.reset();
        images.reset();
        ShellTest::TearDown();
    }

    // Separators become "-" so a whole menu can be compared with one QStringList, for example
    // {"Management file", "-", "Management sub"}.
    static QStringList Captions(const QMenu* menu) {
        QStringList captions;
        for (const QAction* item : menu->actions())
            captions << (item->isSeparator() ? "-" : item->text());
        return captions;
    }

    std::unique_ptr<TDataModule1> images;
    std::unique_ptr<TCommonActionsDataModule> actions;
    // The window parents the menus and panels, so the raw pointers below need no deletion of their
    // own.
    QMainWindow window;
    QMenu* file = nullptr;
    QMenu* edit = nullptr;
    QMenu* view = nullptr;
    QMenu* tools = nullptr;
    QMenu* help = nullptr;
    QWidget* toolBarPanel = nullptr;
    QWidget* embedPanel = nullptr;
    std::unique_ptr<TTestView> management;
    std::unique_ptr<TTestView> reports;
};

TEST_F(ViewSwitchTest, RegisteringPlacesMainViewsInTheEmbedPanelAndRejectsOtherKinds) {
    QWidget ownPanel;
    TTestView* form = management.get();
    // A panel view keeps the panel it was given, whereas the main view Reports, registered in
    // SetUp, lands in the embed panel.
    TView* panelView = ViewManager().RegisterView("Panel", form, &ownPanel, vkPanelView);
    ASSERT_NE(panelView, nullptr);
    EXPECT_EQ(panelView->HostPanel(), &ownPanel);
    EXPECT_EQ(ViewManager().FindView("View - Reportview")->HostPanel(), embedPanel);

    const size_t before = ViewManager().Views().size();
    // An unaccepted kind returns null and adds nothing to the list.
    EXPECT_EQ(ViewManager().RegisterView("Odd", form, &ownPanel, TViewKind(5)), nullptr);
    EXPECT_EQ(ViewManager().Views().size(), before);

    // Lookup is case-sensitive: a name that differs only in case finds nothing.
    EXPECT_EQ(ViewManager().FindView("view - reportview"), nullptr);
    EXPECT_EQ(ViewManager().FindView("Odd"), nullptr);
}

TEST_F(ViewSwitchTest, FindViewGivesTheFirstOfTwoEqualNames) {
    // A duplicate name is still registered and returns its own view, but lookup stops at the first
    // match.
    TView* second =
        ViewManager().RegisterView("View - Managementview", reports.get(), nullptr, vkMainView);
    TView* found = ViewManager().FindView("View - Managementview");
    EXPECT_NE(found, second);
    EXPECT_EQ(found->Form(), management.get());
}

TEST_F(ViewSwitchTest, ShownViewIsDockedWithToolBarAndMenusHiddenOneIsDetached) {
    TView* shown = ViewManager().FindView("View - Managementview");
    TView* hidden = ViewManager().FindView("View - Reportview");
    EXPECT_EQ(ViewManager().Current(), shown);
    EXPECT_TRUE(shown->Shown());
    EXPECT_EQ(management->parentWidget(), embedPanel);
    EXPECT_FALSE(management->isHidden());
    EXPECT_EQ(management->BV_ToolBar->parentWidget(), toolBarPanel);
    EXPECT_FALSE(hidden->Shown());

    // Switching detaches the old form (no parent, hidden, toolbar back on the form), docks the new
    // one, and rebuilds File from the Reports menu.
    ViewManager().SwitchToView("View - Reportview");
    EXPECT_EQ(ViewManager().Current(), hidden);
    EXPECT_FALSE(shown->Shown());
    EXPECT_EQ(management->parentWidget(), nullptr);
    EXPECT_TRUE(management->isHidden());
    EXPECT_EQ(management->BV_ToolBar->parentWidget(), management.get());
    EXPECT_EQ(reports->parentWidget(), embedPanel);
    EXPECT_EQ(reports->BV_ToolBar->parentWidget(), toolBarPanel);
    EXPECT_EQ(Captions(file).first(), "Reports file");
}

TEST_F(ViewSwitchTest, SwitchingToTheCurrentViewChangesNothing) {
    const QList<QAction*> fileItems = file->actions();
    // The marker is added after the merge; if a repeated switch rebuilt the menus, the marker
    // would disappear.
    QAction* marker = file->addAction("marker");
    // The dock count must not change when the view switched to is already current.
    const int docks = management->dockCount;

    ViewManager().SwitchToView("View - Managementview");
    ViewManager().SwitchToView("View - Managementview");

    EXPECT_EQ(management->dockCount, docks);
    // Not rebuilt: the item added after the merge is still there.
    EXPECT_TRUE(file->actions().contains(marker));
    EXPECT_EQ(file->actions().mid(0, fileItems.size()), fileItems);
}

TEST_F(ViewSwitchTest, MenusAreClearedBeforeEachMergeAndHelpStaysFixed) {
    const QStringList helpBefore = Captions(help);
    ViewManager().SwitchToView("View - Reportview");
    EXPECT_EQ(Captions(edit), QStringList{"Reports edit"});
    // After switching back, each root holds only Management's items, so the items Reports merged
    // were removed first.
    ViewManager().SwitchToView("View - Managementview");

    EXPECT_EQ(Captions(file), (QStringList{"Management file", "-", "Management sub"}));
    EXPECT_EQ(Captions(edit), QStringList{"Management edit"});
    EXPECT_EQ(Captions(view), QStringList{"Management view"});
    EXPECT_EQ(Captions(tools), QStringList{"Management tools"});
    EXPECT_EQ(Captions(help), helpBefore);
    // Earlier copies of sub-menus are gone, not just unlinked.
    EXPECT_EQ(file->findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(ViewSwitchTest, NestedItemsAreCopiedAtEveryLevelAndStayBoundToTheirActions) {
    // Index 2 is "Management sub", because File reads item, separator, sub-menu.
    QMenu* sub = file->actions().at(2)->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->title(), "Management sub");
    ASSERT_EQ(sub->actions().size(), 1);
    QMenu* deeper = sub->actions().first()->menu();
    ASSERT_NE(deeper, nullptr);
    EXPECT_EQ(deeper->title(), "Management deeper");
    ASSERT_EQ(deeper->actions().size(), 1);
    QAction* copied = deeper->actions().first();
    // The copied sub-menus are new menus, but the leaf entry is the view's own QAction, so they
    // share it.
    EXPECT_EQ(copied, management->deepAction);
    // A copy is not a second menu of the view: the view's own menu stays as it was.
    EXPECT_NE(sub, management->BV_File_PopupMenu->actions().at(2)->menu());

    // Caption and state follow the action; execution is the action's.
    int triggered = 0;
    QObject::connect(management->deepAction, &QAction::triggered, [&] { ++triggered; });
    // Because the entry is that action, its new caption and disabled state show through the copy
    // at once.
    management->deepAction->setText("renamed");
    management->deepAction->setEnabled(false);
    EXPECT_EQ(copied->text(), "renamed");
    EXPECT_FALSE(copied->isEnabled());
    management->deepAction->setEnabled(true);
    copied->trigger();
    EXPECT_EQ(triggered, 1);
}

TEST_F(ViewSwitchTest, UnknownNameKeepsTheCurrentView) {
    // An unknown name is ignored: the current view stays current and shown.
    ViewManager().SwitchToView("View - Nowhere");
    EXPECT_EQ(ViewManager().Current()->Name(), "View - Managementview");
    EXPECT_TRUE(ViewManager().Current()->Shown());
}

TEST_F(ViewSwitchTest, DestroyedFormLeavesItsViewHarmless) {
    ViewManager().SwitchToView("View - Reportview");
    // The view for the destroyed form stays registered, so switching to it must not fail.
    // Switching away again must still show Reports.
    management.reset();
    ViewManager().SwitchToView("View - Managementview");
    EXPECT_EQ(ViewManager().Current()->Name(), "View - Managementview");
    ViewManager().SwitchToView("View - Reportview");
    EXPECT_TRUE(ViewManager().FindView("View - Reportview")->Shown());
}

TEST_F(ViewSwitchTest, BaseViewOffersTheNewMenuAndTheUpdateButton) {
    TContext context = Context();
    // The context is given the common actions so the base view can build its New menu and Update
    // button from them.
    context.actions = actions.get();
    TTestView common(context, "View - Common", "Common", "", false);
    QStringList captions;
    for (const QAction* item : common.BV_NewPopupMenu->actions())
        captions << (item->isSeparator() ? "-" : item->text());
    EXPECT_EQ(captions,
              (QStringList{"New Club...", "New Team...", "New Player...", "-", "New City...",
                           "New Country...", "-", "New Contactlocation...", "New Contacttype..."}));
    EXPECT_EQ(common.BV_UpdateToolButton->defaultAction(), actions->CA_UpdateAllAction);
    EXPECT_EQ(common.BV_ToolButton->menu(), common.BV_NewPopupMenu);
    // No dialogs wired: the New button is disabled with the action it stands for.
    EXPECT_FALSE(common.BV_ToolButton->isEnabled());
    QStringList file;
    for (const QAction* item : common.BV_File_PopupMenu->actions())
        file << (item->isSeparator() ? "-" : item->text());
    // Only the first three File items are fixed; "Exit" is checked just to be present somewhere in
    // the menu.
    EXPECT_EQ(file.mid(0, 3), (QStringList{"New", "-", "Database Management"}));
    EXPECT_TRUE(file.contains("Exit"));
}

} // namespace
