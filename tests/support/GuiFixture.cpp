/*
 * Builds each GUI test's context. The constructor assembles the view registrations and a TContext
 * of references to the fixture's members. SetUp opens a fresh copy of the shipped database and
 * installs the global forwards, the message recorder and the file dialog answers. TearDown cancels
 * modal waits, clears every dispatcher and the view manager, then removes what SetUp installed.
 */
#include "support/GuiFixture.h"

#include "exchange/Settings.h"
#include "shell/BuildClass.h"
#include "shell/GlobalForwards.h"
#include "shell/ViewManager.h"
#include "support/GuiTestHelpers.h"
#include "support/TestFiles.h"

#include <QDateTime>

// Members are constructed in declaration order, and m_store is declared before m_builder, so the
// builder is handed a store that is already constructed.
GuiTest::GuiTest()
    : m_settings(std::make_unique<TSettings>()),
      m_builder(std::make_unique<TBuildClass>(&m_store)) {
    // What the forms need to know of the program's views; the tests build views
    // themselves.
    auto view = [](const char* name, const char* gotoName, const char* gotoText,
                   const char* gotoIcon, TEventHandler* dispatcher, const QString& settingsKey) {
        TViewRegistration registration;
        registration.name = name;
        registration.gotoName = gotoName;
        registration.gotoText = gotoText;
        registration.gotoIcon = gotoIcon;
        registration.dispatcher = dispatcher;
        registration.settingsKey = settingsKey;
        return registration;
    };
    // The report view has no dispatcher, so TearDown skips it when clearing.
    m_views = {view("View - Managementview", "CA_GotoManagementviewAction", "Managementview",
                    "management16", &m_managementEvents, TKIVRegistry::ManagementKey),
               view("View - Reportview", "CA_GotoReportviewAction", "Reportview", "reports16",
                    nullptr, TKIVRegistry::ReportsKey),
               view("View - Statisticsview", "CA_GotoStatisticsviewAction", "Statisticsview",
                    "statistics16", &m_statisticsEvents, TKIVRegistry::StatisticsKey)};
    m_context = std::make_unique<TContext>(TContext{
        m_registry, m_store, m_catalogue, *m_builder, m_progress, *m_settings, m_mainEvents,
        m_managementEvents, m_statisticsEvents, m_dialogs, nullptr, &m_views});
}

GuiTest::~GuiTest() = default;

void GuiTest::SetUp() {
    // If copying fails fatally, SetUp ends before the database is opened or anything is installed.
    ASSERT_NO_FATAL_FAILURE(m_copy = TestFiles::CopyOfShipped("KIVDB.dat"));
    m_store.OpenDatabaseFile(m_copy);
    m_forwards = std::make_unique<TGlobalForwards>(*m_context, m_store);
    m_messages = std::make_unique<TMessageRecorder>();
    m_files = std::make_unique<TFileDialogAnswers>();
}

void GuiTest::TearDown() {
    // Modal waits are cancelled before the dispatchers and views are cleared; the recorders and
    // forwards are reset last.
    GuiTestHelpers::CancelModalWaits();
    for (const TViewRegistration& view : m_views)
        if (view.dispatcher)
            view.dispatcher->Clear();
    m_mainEvents.Clear();
    ViewManager().Clear();
    m_messages.reset();
    m_files.reset();
    m_forwards.reset();
}

void GuiTest::Record() {
    m_managementEvents.AddListener(&m_mv);
    m_mainEvents.AddListener(&m_main);
    m_statisticsEvents.AddListener(&m_sv);
}

void GuiTest::CloseStore() {
    m_store.CloseDatabase();
}

// Returns a copy, so a later SetActions changes the fixture's context but not contexts already
// handed out.
TContext GuiTest::Context() {
    return *m_context;
}

void GuiTest::SetActions(TCommonActionsDataModule* actions) {
    m_context->actions = actions;
}

int GuiTest::AddClub(const QString& name) {
    TClubInfo club;
    club.name_official = name;
    return m_store.AddClub(club);
}

int GuiTest::AddTeam(const QString& name, const QString& subName, bool active) {
    TTeamInfo team;
    team.teamname = name;
    team.teamsubname = subName;
    team.currentlyactive = active ? 1 : 0;
    return m_store.AddTeam(team);
}

int GuiTest::AddPlayer(const QString& first, const QString& last, int teamId, bool active) {
    TPlayerInfo player;
    player.name_first = first;
    player.name_last = last;
    player.default_teamid = teamId;
    player.currentlyactive = active ? 1 : 0;
    // Each player's creation time is the current time plus one more second than the previous
    // player's (+1 s, then +2 s), so creation times within a test differ.
    player.timecreated = QDateTime::currentDateTime().addSecs(++m_created);
    return m_store.AddPlayer(player);
}
