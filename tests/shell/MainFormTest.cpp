/*
 * Tests TMainForm, which is built from the fixture's context and its list of view registrations.
 * UseViews fills that list with three test views whose pointers are set when the form builds them;
 * the form must be created after the list is filled. The tests cover the header, status and side
 * bar reactions to events, menus and their letters, shortcuts, the window title, and freeing on
 * destruction. They also cover recovery when a view throws while being built: the error is shown,
 * the database is closed, the views are built again, and anything a failed view left behind is
 * never called.
 */
#include "ShellTestSupport.h"

#include "app/Glo.h"
#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "app/PendingNotices.h"
#include "platform/PalvaneError.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/InformationSubForm.h"
#include "app/MainEventHandler.h"
#include "shell/MainForm.h"
#include "app/ManagmentViewEventHandler.h"
#include "shell/Mnemonics.h"
#include "shell/OutlookBar.h"
#include "shell/SplashForm.h"
#include "shell/ViewManager.h"
#include "store/DataBaseDataModule.h"
#include "support/ScopedVariable.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// As they read, without the keyboard letters' marks.
QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* item : menu->actions())
        captions << TMnemonics::Plain(item->text());
    return captions;
}

class MainFormTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        CloseStore(); // a test that wants a database opens one
    }
    // The three test views in the context's list; without statistics, that view is left
    // out.
    void UseViews(bool withStatistics = true) {
        // Each registration gets a pointer to fill, so tests can reach the view the form builds at
        // that position.
        TViewList views = {TestViewRegistration(0, &management), TestViewRegistration(1, &reports),
                           TestViewRegistration(2, &statistics)};
        if (!withStatistics)
            views[2].factory = nullptr;
        m_views = views;
    }
    void Create(bool withStatistics = true) {
        UseViews(withStatistics);
        // The form reads the view list through the context while it is constructed, so UseViews
        // must run before this.
        form = std::make_unique<TMainForm>(Context());
    }
    void ShowActive() {
        form->show();
        // Keyboard shortcuts reach the form only while its window is active. The wait makes the
        // later key clicks land on it.
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override {
        // The form is destroyed before the base teardown, while the dispatchers and store it was
        // built from still exist.
        form.reset();
        ShellTest::TearDown();
    }

    TTestView* management = nullptr;
    TTestView* reports = nullptr;
    TTestView* statistics = nullptr;
    std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormTest, StartsWithTheManagementViewShownAndItsHeader) {
    Create();
    EXPECT_EQ(form->windowTitle(), "Palvane");
    EXPECT_EQ(form->minimumSize(), QSize(750, 600));
    EXPECT_EQ(ViewManager().Current()->Name(), "View - Managementview");
    EXPECT_EQ(form->MainOutlookBar->SelectedItem(), 0);
    EXPECT_EQ(form->MainOutlookBar->Item(0)->text(), "Managment");
    EXPECT_EQ(form->MainOutlookBar->Item(1)->text(), "Reports");
    EXPECT_EQ(form->MainOutlookBar->Item(2)->text(), "Statistics");
    // Only the first view is shown at start, and the others are built hidden.
    EXPECT_TRUE(reports->isHidden());
    EXPECT_TRUE(statistics->isHidden());

    form->show();
    // These texts are checked only after show(), where the header and status are filled.
    EXPECT_EQ(form->MainStatusTextLabel->text(), "Current view: Management");
    EXPECT_EQ(form->MainHeaderLabel->text(), "Management");
    EXPECT_EQ(form->HeaderIconName(), "ICON_TWOPERSONS_16X16");
    EXPECT_FALSE(form->MainHeaderIconImage->pixmap().isNull());
    EXPECT_TRUE(Captions(form->FileMenu).contains("Management file"));
}

TEST_F(MainFormTest, ListensAfterTheViewsInTheirOrder) {
    Create();
    TProbeListener probe;
    m_mainEvents.AddListener(&probe);
    // Each listener sees the event; the main window's reaction comes after the views'.
    m_mainEvents.Broadcast(evUpdateAll);
    EXPECT_EQ(management->received.back(), evUpdateAll);
    EXPECT_EQ(reports->received.back(), evUpdateAll);
    EXPECT_EQ(statistics->received.back(), evUpdateAll);
    // The five listeners are the three views, the main form and the probe.
    EXPECT_EQ(m_mainEvents.Count(), 5);
    // The probe is a local object, so it is removed by name before it goes out of scope.
    m_mainEvents.RemoveListener("Probe");
}

TEST_F(MainFormTest, HelpMenuIsFixed) {
    Create();
    QStringList captions;
    for (const QAction* item : form->HelpMenu->actions())
        captions << (item->isSeparator() ? "-" : item->text());
    // After switching views the menu still has four items, so views add nothing to the Help menu.
    EXPECT_EQ(captions, (QStringList{"&Help", "Official &Website", "-", "&About Palvane"}));
    ViewManager().SwitchToView("View - Reportview");
    EXPECT_EQ(form->HelpMenu->actions().size(), 4);
}

TEST_F(MainFormTest, ReactsToTheHeaderStatusAndSideBarEvents) {
    Create();
    form->show();
    struct Case {
        TEventCode code;
        QString text;
        // A pointer to a label member lets one loop check a different label for each event.
        QLabel* TMainForm::*label;
    };
    // A selected player's text goes to the sub-header, like an explicit sub-header text.
    const Case cases[] = {
        {evPlayerSelected, "Anna Berg", &TMainForm::MainSubHeaderLabel},
        {evSubHeaderText, "Team Blue", &TMainForm::MainSubHeaderLabel},
        {evStatusText, "Working", &TMainForm::MainStatusTextLabel},
        {evHeaderText, "Title", &TMainForm::MainHeaderLabel},
    };
    for (const Case& c : cases) {
        m_mainEvents.Broadcast(c.code, nullptr, c.text);
        EXPECT_EQ((form.get()->*c.label)->text(), c.text) << EventCodeName(c.code).toStdString();
    }

    m_mainEvents.Broadcast(evHideShortcuts);
    EXPECT_FALSE(form->OutLookPanel->isVisible());
    EXPECT_FALSE(form->OutlookSeperatorPanel->isVisible());
    m_mainEvents.Broadcast(evShowShortcuts);
    EXPECT_TRUE(form->OutLookPanel->isVisible());
    EXPECT_TRUE(form->OutlookSeperatorPanel->isVisible());
}

TEST_F(MainFormTest, HeaderIconChangesOnlyForAKnownNonEmptyName) {
    Create();
    m_mainEvents.Broadcast(evHeaderIcon, nullptr, "ICON_STATISTICSONEPIE_16X16");
    // The cache key identifies the pixmap shown, so an unchanged key means the empty and unknown
    // names did not replace it.
    const qint64 shown = form->MainHeaderIconImage->pixmap().cacheKey();
    EXPECT_EQ(form->HeaderIconName(), "ICON_STATISTICSONEPIE_16X16");

    m_mainEvents.Broadcast(evHeaderIcon, nullptr, QString());
    m_mainEvents.Broadcast(evHeaderIcon, nullptr, "NO_SUCH_ICON");
    EXPECT_EQ(form->HeaderIconName(), "ICON_STATISTICSONEPIE_16X16");
    EXPECT_EQ(form->MainHeaderIconImage->pixmap().cacheKey(), shown);

    m_mainEvents.Broadcast(evHeaderIcon, nullptr, "ICON_VIEW_REPORT_16X16.BMP");
    EXPECT_EQ(form->HeaderIconName(), "ICON_VIEW_REPORT_16X16.BMP");
}

TEST_F(MainFormTest, SideBarFollowsTheStoredSettingFromTheStart) {
    for (bool visible : {false, true}) {
        m_registry.SetShortcutVisible(visible);
        TProbeListener probe;
        // The probe is added before the form is built, so it hears the announcement made during
        // construction.
        m_mainEvents.AddListener(&probe);
        Create();
        // The setting is announced once, to the views too.
        EXPECT_EQ(CodeNames(probe.codes),
                  QStringList{visible ? "evShowShortcuts" : "evHideShortcuts"});
        EXPECT_EQ(management->received.front(), visible ? evShowShortcuts : evHideShortcuts);
        form->show();
        EXPECT_EQ(form->OutLookPanel->isVisible(), visible);
        EXPECT_EQ(form->OutlookSeperatorPanel->isVisible(), visible);
        // Each round has its own probe and form, so both are removed before the next round's
        // setting is stored.
        m_mainEvents.RemoveListener("Probe");
        form.reset();
    }
}

TEST_F(MainFormTest, MissingViewDisablesItsSideBarItemAndGotoAction) {
    // Without a factory the third view is not built, so its side bar item and Go To action are
    // expected to be disabled.
    Create(false);
    EXPECT_FALSE(form->MainOutlookBar->Item(2)->isEnabled());
    EXPECT_FALSE(form->Actions()->CA_GotoStatisticsviewAction->isEnabled());
    EXPECT_TRUE(form->MainOutlookBar->Item(1)->isEnabled());
    EXPECT_TRUE(form->Actions()->CA_GotoReportviewAction->isEnabled());
}

TEST_F(MainFormTest, ShortcutsSwitchViewsAndMoveTheSideBarSelection) {
    Create();
    ShowActive();
    struct Case {
        Qt::Key key;
        const char* view;
        int item;
    };
    for (const Case& c :
         {Case{Qt::Key_2, "View - Reportview", 1}, Case{Qt::Key_3, "View - Statisticsview", 2},
          Case{Qt::Key_1, "View - Managementview", 0}}) {
        QTest::keyClick(form.get(), c.key, Qt::ControlModifier);
        // Ctrl with a digit selects the view at that position, counted from one, and moves the
        // side bar selection to it.
        EXPECT_EQ(ViewManager().Current()->Name(), c.view);
        EXPECT_EQ(form->MainOutlookBar->SelectedItem(), c.item);
    }
    // Returning to the first view restores its header and its File menu item.
    EXPECT_EQ(form->MainHeaderLabel->text(), "Management");
    EXPECT_TRUE(Captions(form->FileMenu).contains("Management file"));
}

TEST_F(MainFormTest, F5BroadcastsUpdateAllToEveryView) {
    Create();
    ShowActive();
    QTest::keyClick(form.get(), Qt::Key_F5);
    for (TTestView* view : {management, reports, statistics}) {
        ASSERT_FALSE(view->received.empty());
        EXPECT_EQ(view->received.back(), evUpdateAll);
    }
}

TEST_F(MainFormTest, SideBarClickSwitchesTheView) {
    Create();
    ShowActive();
    QTest::mouseClick(form->MainOutlookBar->Item(2), Qt::LeftButton);
    EXPECT_EQ(ViewManager().Current()->Name(), "View - Statisticsview");
    EXPECT_EQ(form->MainHeaderLabel->text(), "Statistics");
    // The view's show count is noted, so a repeated click on the selected item can be shown to
    // change nothing.
    const int shows = statistics->showCount;
    // The item of the view already shown changes nothing.
    QTest::mouseClick(form->MainOutlookBar->Item(2), Qt::LeftButton);
    EXPECT_EQ(statistics->showCount, shows);
    EXPECT_EQ(form->MainOutlookBar->SelectedItem(), 2);
}

TEST_F(MainFormTest, ClosingRemovesEveryListenerAndExitCloses) {
    Create();
    ShowActive();
    // Exit closes the window, and closing removes every listener from the main dispatcher,
    // including the views'.
    form->Actions()->CA_ExitAction->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->Closing());
    EXPECT_EQ(m_mainEvents.Count(), 0);
}

TEST_F(MainFormTest, SplashReportsTheStartAndGoesAtTheFirstShow) {
    // A splash exists before the form is built. The form reports its progress there, and the first
    // show removes the splash and any override cursor.
    TSplashForm::Create()->show();
    Create();
    ASSERT_NE(TSplashForm::Instance(), nullptr);
    EXPECT_EQ(TSplashForm::Instance()->Status(), "setup complete");
    EXPECT_TRUE(form->FirstShow());
    form->show();
    EXPECT_EQ(TSplashForm::Instance(), nullptr);
    EXPECT_FALSE(form->FirstShow());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(MainFormTest, DestructionFreesViewsAndModules) {
    Create();
    // A guarded pointer becomes null once the view is deleted, so it shows that the form frees its
    // views.
    QPointer<TTestView> view = management;
    form.reset();
    EXPECT_TRUE(view.isNull());
    EXPECT_EQ(CommonActions(), nullptr);
    EXPECT_EQ(ViewManager().Current(), nullptr);
}

TEST(MainFormMonths, MonthNameKeepsTheTableSpelling) {
    EXPECT_EQ(TMainForm::MonthName(11), "Novermber");
    EXPECT_EQ(TMainForm::MonthName(1), "January");
    // Month numbers outside 1 to 12 give an empty string.
    EXPECT_EQ(TMainForm::MonthName(0), "");
    EXPECT_EQ(TMainForm::MonthName(13), "");
}

} // namespace

namespace {

// A view that fails half-way through its constructor, as the Management view does when
// its first read of the database fails: it has registered with the view manager and a
// part of it listens on the Management dispatcher when the error comes.
class TFailingView : public TTestView {
public:
    // The pane listener is registered on the Management dispatcher before the failure check. So a
    // throw leaves a registration whose listener is being destroyed with the view.
    TFailingView(const TContext& context, const QString& name, const QString& title,
                 bool switchToSelf, const std::function<bool()>& fails, QWidget* parent)
        : TTestView(context, name, title, "ICON_TWOPERSONS_16X16", switchToSelf, parent) {
        context.managementEvents.AddListener(&m_pane);
        if (fails())
            throw EPalvaneError("database disk image is malformed", "EDatabaseError");
    }

private:
    // The listener is a member, so it is destroyed together with the partly built view.
    TProbeListener m_pane{"failing pane"};
};

class MainFormStoreTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        // Each test works on its own copy of the shipped database, opened under a new file name.
        m_store.OpenDatabaseFile(TestFiles::CopyOfShipped("KIVDB.dat", "Club 2027.kiv"));
    }
    // The alias lets tests reopen, close and query the same store object the context holds.
    TDataBaseDataModule& store = m_store;
};

// An error while the views are built never ends the program: it is shown, the database
// is closed and the views are built again without it. A view that fails even then is left
// out, and nothing it left registered is called again.
TEST_F(MainFormStoreTest, AViewThatFailsWhileBuiltIsShownAndTheProgramGoesOn) {
    // A failure only while the database is open gives one message, because the rebuild without it
    // succeeds. A failure in both builds gives two messages, and that view is left out.
    struct Case {
        const char* name;
        int failing;        // 0 Management, 1 Reports, 2 Statistics
        bool alsoWithoutDatabase;
        int messages;
        const char* current;
    };
    const Case cases[] = {
        {"Management, on the database", 0, false, 1, "View - Managementview"},
        {"Reports, on the database", 1, false, 1, "View - Managementview"},
        {"Management, always", 0, true, 2, "View - Reportview"},
        {"Statistics, always", 2, true, 2, "View - Managementview"},
    };
    const char* names[] = {"View - Managementview", "View - Reportview", "View - Statisticsview"};
    const char* titles[] = {"Management", "Reports", "Statistics"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ends with the database closed, so each case opens it again. The old
        // path is reused when the store still reports one; otherwise a fresh copy is made.
        store.OpenDatabaseFile(store.DatabaseFile().isEmpty()
                                   ? TestFiles::CopyOfShipped("KIVDB.dat", "Club 2027.kiv")
                                   : store.DatabaseFile());
        UseViews();
        const bool always = c.alsoWithoutDatabase;
        // The factory's check reads whether the store is open at that moment. So the first build
        // fails, and the rebuild without the database fails only when the case says always.
        m_views[size_t(c.failing)].factory = [&, always](const TContext& context,
                                                         QWidget* parent) -> TBaseViewForm* {
            return new TFailingView(context, names[c.failing], titles[c.failing], c.failing == 0,
                                    [&, always] { return always || context.store.IsOpen(); },
                                    parent);
        };
        TMessageRecorder messages;
        form = std::make_unique<TMainForm>(Context());

        ASSERT_EQ(int(messages.shown.size()), c.messages) << messages.Texts().join('|').toStdString();
        for (const auto& shown : messages.shown) {
            EXPECT_EQ(shown.icon, QMessageBox::Critical);
            EXPECT_EQ(shown.text, "database disk image is malformed");
        }
        EXPECT_FALSE(store.IsOpen());
        EXPECT_EQ(form->windowTitle(), "Palvane");
        const std::array<TBaseViewForm*, 3> views = {form->View(0), form->View(1), form->View(2)};
        for (int i = 0; i < 3; ++i) {
            // Only a view failing in both builds is missing. It then has no form, a disabled side
            // bar item and no registration with the view manager.
            const bool there = !(c.alsoWithoutDatabase && i == c.failing);
            EXPECT_EQ(views[i] != nullptr, there) << i;
            EXPECT_EQ(form->MainOutlookBar->Item(i)->isEnabled(), there) << i;
            const TView* registered = ViewManager().FindView(names[i]);
            EXPECT_EQ(registered ? registered->Form() : nullptr, views[i]) << i;
        }
        EXPECT_EQ(int(ViewManager().Views().size()), c.alsoWithoutDatabase ? 2 : 3);
        EXPECT_EQ(ViewManager().Current()->Name(), c.current);
        // What the failed views left on the dispatcher is gone, not called; the pane of
        // the view built again listens.
        EXPECT_EQ(m_managementEvents.Count(), c.alsoWithoutDatabase ? 0 : 1);
        // A listener left behind by a failed build would be called by this broadcast.
        m_managementEvents.Broadcast(evReload);
        // The menus hold the current view's items once.
        const QString shown = ViewManager().Current()->Form()->Info().headerText;
        const QStringList file = Captions(form->FileMenu);
        // Each title's file item is counted, so the current view's item must appear exactly once
        // and the others not at all, even after a rebuild.
        for (const QString title : titles)
            EXPECT_EQ(file.count(title + " file"), title == shown ? 1 : 0) << file.join('|').toStdString();
        form->show();
        // The recovered form must also handle showing and a main broadcast before it is destroyed
        // for the next case.
        m_mainEvents.Broadcast(evUpdateAll);
        form.reset();
    }
}

TEST(MainFormTitle, TheOpenDatabasesNameBeforeTheProgramsName) {
    EXPECT_EQ(TMainForm::TitleFor(""), "Palvane");
    // The title uses the file name without its directory and without only its last suffix, so
    // "Hawks.2026.kiv" gives "Hawks.2026". A name without a suffix is kept whole, and an empty
    // path gives only the program name.
    EXPECT_EQ(TMainForm::TitleFor("/home/anna/Club 2027.kiv"), QString::fromUtf8("Club 2027 \u2014 Palvane"));
    EXPECT_EQ(TMainForm::TitleFor("/data/Hawks.2026.kiv"), QString::fromUtf8("Hawks.2026 \u2014 Palvane"));
    EXPECT_EQ(TMainForm::TitleFor("/data/KIVDB"), QString::fromUtf8("KIVDB \u2014 Palvane"));
}

// The title follows the database: another one opened, the open one renamed or closed.
TEST_F(MainFormStoreTest, TheTitleNamesTheOpenDatabase) {
    UseViews();
    form = std::make_unique<TMainForm>(Context());
    form->show();
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Club 2027 \u2014 Palvane"));

    store.OpenDatabaseFile(TestFiles::CopyOfShipped("KIVDB.dat", "Hawks.kiv"));
    // The title is recomputed when evDatabaseOpened is heard, not when the store opens the file.
    m_mainEvents.Broadcast(evDatabaseOpened);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Hawks \u2014 Palvane"));

    store.CloseDatabase();
    // After the database is closed, evUpdateAll is enough to bring back the plain program name.
    m_mainEvents.Broadcast(evUpdateAll);
    EXPECT_EQ(form->windowTitle(), "Palvane");
}

// Every item of the main menus has a keyboard letter no other item of its menu has, in
// every view; the texts read as before.
TEST_F(MainFormTest, MenuItemsHaveLettersOfTheirOwn) {
    Create();
    // The check calls itself for submenus, and each call starts an empty letter set, so letters
    // need only be distinct within one menu.
    std::function<void(const QMenu*)> check = [&](const QMenu* menu) {
        QSet<QChar> letters;
        for (const QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            const QChar letter = TMnemonics::Letter(item->text());
            EXPECT_FALSE(letter.isNull()) << item->text().toStdString();
            EXPECT_FALSE(letters.contains(letter)) << item->text().toStdString();
            letters.insert(letter);
            if (item->menu())
                check(item->menu());
        }
    };
    // Views add items to the menus, so the letters are checked with each view current. The loop
    // ends on the Management view for the check below.
    for (const char* view : {"View - Reportview", "View - Statisticsview", "View - Managementview"}) {
        ViewManager().SwitchToView(view);
        for (const QMenu* menu : {form->FileMenu, form->EditMenu, form->ViewMenu, form->ToolsMenu,
                                  form->HelpMenu})
            check(menu);
    }
    // The view's own action keeps its letter mark in its text.
    EXPECT_EQ(management->fileAction->text(), "&Management file");
}

// A fourth view is one more line in the list: it gets its side bar item and its Go To
// action in the View menu with Ctrl+4, can be switched to, and hears its information
// pane close.
TEST_F(MainFormTest, AFourthViewInTheListIsInTheSideBarAndTheViewMenu) {
    UseViews();
    TEventHandler fixturesEvents;
    TTestView* fixtures = nullptr;
    TViewRegistration registration;
    registration.name = "View - Fixtures";
    registration.headerText = "Fixtures";
    registration.headerIcon = "ICON_STATISTICSONEPIE_16X16";
    registration.sideBarText = "Fixtures";
    registration.sideBarIcon = "statistics32";
    registration.gotoName = "CA_GotoFixturesviewAction";
    registration.gotoText = "Fixturesview";
    registration.gotoIcon = "statistics16";
    registration.dispatcher = &fixturesEvents;
    // The settings key is built from the program's registry key, like the others.
    registration.settingsKey = TKIVRegistry::ProgramKey + "\\Views\\Fixtures";
    registration.factory = [&](const TContext& context, QWidget* parent) {
        fixtures = new TTestView(context, "View - Fixtures", "Fixtures",
                                 "ICON_STATISTICSONEPIE_16X16", false, parent);
        return fixtures;
    };
    // Added after the three standard views, this registration takes position 3, which gives side
    // bar item 3 and Ctrl+4.
    m_views.push_back(registration);
    form = std::make_unique<TMainForm>(Context());
    ShowActive();

    ASSERT_NE(fixtures, nullptr);
    EXPECT_EQ(form->ViewNamed("View - Fixtures"), fixtures);
    ASSERT_EQ(form->MainOutlookBar->Count(), 4);
    EXPECT_EQ(form->MainOutlookBar->Item(3)->text(), "Fixtures");
    EXPECT_TRUE(form->MainOutlookBar->Item(3)->isEnabled());
    EXPECT_FALSE(form->MainOutlookBar->Item(3)->icon().isNull());

    const QMenu* goTo = nullptr;
    for (const QAction* item : form->ViewMenu->actions())
        if (item->menu() && TMnemonics::Plain(item->text()) == "Go To")
            goTo = item->menu();
    ASSERT_NE(goTo, nullptr);
    EXPECT_EQ(Captions(goTo),
              (QStringList{"Managementview", "Reportview", "Statisticsview", "Fixturesview"}));
    // value() gives null when there is no fourth action, so the next assertion fails cleanly
    // instead of reading past the list.
    const QAction* go = goTo->actions().value(3);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->objectName(), "CA_GotoFixturesviewAction");
    EXPECT_EQ(go->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_4));

    QTest::keyClick(form.get(), Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(ViewManager().Current()->Name(), "View - Fixtures");
    EXPECT_EQ(form->MainOutlookBar->SelectedItem(), 3);
    EXPECT_EQ(form->MainHeaderLabel->text(), "Fixtures");
    EXPECT_TRUE(Captions(form->FileMenu).contains("Fixtures file"));
    QTest::keyClick(form.get(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(ViewManager().Current()->Name(), "View - Managementview");
    QTest::mouseClick(form->MainOutlookBar->Item(3), Qt::LeftButton);
    EXPECT_EQ(ViewManager().Current()->Name(), "View - Fixtures");

    // An information pane's closing is told on every view's dispatcher, the new one's too.
    TProbeListener heard("fixtures");
    fixturesEvents.AddListener(&heard);
    // The pane is built for the new view's dispatcher. Closing it is expected to be told there as
    // evPaneClosed.
    TInformationSubForm pane(form->Context(), fixturesEvents);
    pane.ClosePaneSpeedButtonClick();
    EXPECT_EQ(CodeNames(heard.codes), QStringList{"evPaneClosed"});

    // It listens on the main dispatcher like the others, until the window closes.
    m_mainEvents.Broadcast(evUpdateAll);
    EXPECT_EQ(fixtures->received.back(), evUpdateAll);
    form->close();
    EXPECT_EQ(m_mainEvents.Count(), 0);
    form.reset();
    // The registration points to this test's local dispatcher, so it is removed before that
    // dispatcher is destroyed.
    m_views.pop_back(); // its dispatcher goes with this test
}

} // namespace
