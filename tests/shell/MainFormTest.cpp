#include "ShellTestSupport.h"

#include "app/Glo.h"
#include "app/KIVRegistry.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/MainEventHandler.h"
#include "shell/MainForm.h"
#include "shell/OutlookBar.h"
#include "shell/SplashForm.h"
#include "shell/ViewManager.h"
#include "store/DataBaseDataModule.h"
#include "support/TestEnvironment.h"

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

QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* item : menu->actions())
        captions << item->text();
    return captions;
}

TViewFactory Factory(QString name, QString title, QString icon, bool switchToSelf,
                     TTestView** made) {
    return [=](QWidget* parent) {
        *made = new TTestView(name, title, icon, switchToSelf, parent);
        return *made;
    };
}

class MainFormTest : public ShellTest {
protected:
    TMainFormSetup Setup(bool withStatistics = true) {
        TMainFormSetup setup;
        setup.management = Factory("View - Managementview", "Management", "ICON_TWOPERSONS_16X16",
                                   true, &management);
        setup.reports =
            Factory("View - Reportview", "Reports", "ICON_VIEW_REPORT_16X16.BMP", false, &reports);
        if (withStatistics)
            setup.statistics = Factory("View - Statisticsview", "Statistics",
                                       "ICON_STATISTICSONEPIE_16X16", false, &statistics);
        setup.dataStore = [] { return nullptr; };
        return setup;
    }
    void Create(bool withStatistics = true) {
        form = std::make_unique<TMainForm>(Setup(withStatistics));
    }
    void ShowActive() {
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override {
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
    EXPECT_TRUE(reports->isHidden());
    EXPECT_TRUE(statistics->isHidden());

    form->show();
    EXPECT_EQ(form->MainStatusTextLabel->text(), "Current view: Management");
    EXPECT_EQ(form->MainHeaderLabel->text(), "Management");
    EXPECT_EQ(form->HeaderIconName(), "ICON_TWOPERSONS_16X16");
    EXPECT_FALSE(form->MainHeaderIconImage->pixmap().isNull());
    EXPECT_TRUE(Captions(form->FileMenu).contains("Management file"));
}

TEST_F(MainFormTest, ListensAfterTheViewsInTheirOrder) {
    Create();
    TProbeListener probe;
    MainEventHandler().AddListener(&probe);
    // Each listener sees the event; the main window's reaction comes after the views'.
    MainEventHandler().Broadcast(evUpdateAll);
    EXPECT_EQ(management->received.back(), evUpdateAll);
    EXPECT_EQ(reports->received.back(), evUpdateAll);
    EXPECT_EQ(statistics->received.back(), evUpdateAll);
    EXPECT_EQ(MainEventHandler().Count(), 5);
    MainEventHandler().RemoveListener("Probe");
}

TEST_F(MainFormTest, HelpMenuIsFixed) {
    Create();
    QStringList captions;
    for (const QAction* item : form->HelpMenu->actions())
        captions << (item->isSeparator() ? "-" : item->text());
    EXPECT_EQ(captions, (QStringList{"Help", "Official &Website", "-", "About Palvane"}));
    ViewManager().SwitchToView("View - Reportview");
    EXPECT_EQ(form->HelpMenu->actions().size(), 4);
}

TEST_F(MainFormTest, ReactsToTheHeaderStatusAndSideBarEvents) {
    Create();
    form->show();
    struct Case {
        TEventCode code;
        QString text;
        QLabel* TMainForm::*label;
    };
    const Case cases[] = {
        {evPlayerSelected, "Anna Berg", &TMainForm::MainSubHeaderLabel},
        {evSubHeaderText, "Team Blue", &TMainForm::MainSubHeaderLabel},
        {evStatusText, "Working", &TMainForm::MainStatusTextLabel},
        {evHeaderText, "Title", &TMainForm::MainHeaderLabel},
    };
    for (const Case& c : cases) {
        MainEventHandler().Broadcast(c.code, nullptr, c.text);
        EXPECT_EQ((form.get()->*c.label)->text(), c.text) << EventCodeName(c.code).toStdString();
    }

    MainEventHandler().Broadcast(evHideShortcuts);
    EXPECT_FALSE(form->OutLookPanel->isVisible());
    EXPECT_FALSE(form->OutlookSeperatorPanel->isVisible());
    MainEventHandler().Broadcast(evShowShortcuts);
    EXPECT_TRUE(form->OutLookPanel->isVisible());
    EXPECT_TRUE(form->OutlookSeperatorPanel->isVisible());
}

TEST_F(MainFormTest, HeaderIconChangesOnlyForAKnownNonEmptyName) {
    Create();
    MainEventHandler().Broadcast(evHeaderIcon, nullptr, "ICON_STATISTICSONEPIE_16X16");
    const qint64 shown = form->MainHeaderIconImage->pixmap().cacheKey();
    EXPECT_EQ(form->HeaderIconName(), "ICON_STATISTICSONEPIE_16X16");

    MainEventHandler().Broadcast(evHeaderIcon, nullptr, QString());
    MainEventHandler().Broadcast(evHeaderIcon, nullptr, "NO_SUCH_ICON");
    EXPECT_EQ(form->HeaderIconName(), "ICON_STATISTICSONEPIE_16X16");
    EXPECT_EQ(form->MainHeaderIconImage->pixmap().cacheKey(), shown);

    MainEventHandler().Broadcast(evHeaderIcon, nullptr, "ICON_VIEW_REPORT_16X16.BMP");
    EXPECT_EQ(form->HeaderIconName(), "ICON_VIEW_REPORT_16X16.BMP");
}

TEST_F(MainFormTest, SideBarFollowsTheStoredSettingFromTheStart) {
    for (bool visible : {false, true}) {
        Glo().Registry().SetShortcutVisible(visible);
        TProbeListener probe;
        MainEventHandler().AddListener(&probe);
        Create();
        // The setting is announced once, to the views too.
        EXPECT_EQ(CodeNames(probe.codes),
                  QStringList{visible ? "evShowShortcuts" : "evHideShortcuts"});
        EXPECT_EQ(management->received.front(), visible ? evShowShortcuts : evHideShortcuts);
        form->show();
        EXPECT_EQ(form->OutLookPanel->isVisible(), visible);
        EXPECT_EQ(form->OutlookSeperatorPanel->isVisible(), visible);
        MainEventHandler().RemoveListener("Probe");
        form.reset();
    }
}

TEST_F(MainFormTest, MissingViewDisablesItsSideBarItemAndGotoAction) {
    Create(false);
    EXPECT_FALSE(form->MainOutlookBar->Item(2)->isEnabled());
    EXPECT_FALSE(CommonActions()->CA_GotoStatisticsviewAction->isEnabled());
    EXPECT_TRUE(form->MainOutlookBar->Item(1)->isEnabled());
    EXPECT_TRUE(CommonActions()->CA_GotoReportviewAction->isEnabled());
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
        EXPECT_EQ(ViewManager().Current()->Name(), c.view);
        EXPECT_EQ(form->MainOutlookBar->SelectedItem(), c.item);
    }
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
    const int shows = statistics->showCount;
    // The item of the view already shown changes nothing.
    QTest::mouseClick(form->MainOutlookBar->Item(2), Qt::LeftButton);
    EXPECT_EQ(statistics->showCount, shows);
    EXPECT_EQ(form->MainOutlookBar->SelectedItem(), 2);
}

TEST_F(MainFormTest, ClosingRemovesEveryListenerAndExitCloses) {
    Create();
    ShowActive();
    CommonActions()->CA_ExitAction->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->Closing());
    EXPECT_EQ(MainEventHandler().Count(), 0);
}

TEST_F(MainFormTest, SplashReportsTheStartAndGoesAtTheFirstShow) {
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
    QPointer<TTestView> view = management;
    form.reset();
    EXPECT_TRUE(view.isNull());
    EXPECT_EQ(CommonActions(), nullptr);
    EXPECT_EQ(ViewManager().Current(), nullptr);
}

TEST(MainFormMonths, MonthNameKeepsTheTableSpelling) {
    EXPECT_EQ(TMainForm::MonthName(11), "Novermber");
    EXPECT_EQ(TMainForm::MonthName(1), "January");
    EXPECT_EQ(TMainForm::MonthName(0), "");
    EXPECT_EQ(TMainForm::MonthName(13), "");
}

} // namespace

namespace {

TEST_F(MainFormTest, StartsWithoutADatabaseWhenNoneCanBeOpened) {
    // A data root whose database is not a database at all.
    QDir().mkpath(TestEnvironment::Root() + "Data");
    QFile broken(TestEnvironment::Root() + "Data/KIVDB.kiv");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    Glo().Registry().WriteActiveDatabase(QString());

    TMessageRecorder messages;
    TMainFormSetup setup = Setup();
    setup.dataStore = nullptr; // the real store and its start-up
    form = std::make_unique<TMainForm>(setup);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Palvane");
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::Critical);
    ASSERT_NE(Glo().DataStore(), nullptr);
    EXPECT_FALSE(Glo().DataStore()->IsOpen());
    EXPECT_EQ(ViewManager().Current()->Name(), "View - Managementview");
}

} // namespace
