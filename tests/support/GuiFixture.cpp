#include "support/GuiFixture.h"

#include "app/Glo.h"
#include "exchange/Settings.h"
#include "shell/BuildClass.h"
#include "shell/MainEventHandler.h"
#include "shell/ManagmentViewEventHandler.h"
#include "shell/StatisticsViewEventHandler.h"
#include "shell/ViewManager.h"
#include "support/GuiTestHelpers.h"
#include "support/TestFiles.h"

#include <QDateTime>

GuiTest::GuiTest()
    : m_settings(std::make_unique<TSettings>()), m_builder(std::make_unique<TBuildClass>()) {}

GuiTest::~GuiTest() = default;

void GuiTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(m_copy = TestFiles::CopyOfShipped("KIVDB.dat"));
    m_store.OpenDatabaseFile(m_copy);
    Glo().SetDataStore(&m_store);
    Glo().SetSettings(m_settings.get());
    Glo().SetBuilder(m_builder.get());
    m_messages = std::make_unique<TMessageRecorder>();
    m_files = std::make_unique<TFileDialogAnswers>();
}

void GuiTest::TearDown() {
    GuiTestHelpers::CancelModalWaits();
    ManagmentViewEventHandler().Clear();
    MainEventHandler().Clear();
    StatisticsViewEventHandler().Clear();
    ViewManager().Clear();
    m_messages.reset();
    m_files.reset();
    Glo().SetDataStore(nullptr);
    Glo().SetSettings(nullptr);
    Glo().SetBuilder(nullptr);
}

void GuiTest::Record() {
    ManagmentViewEventHandler().AddListener(&m_mv);
    MainEventHandler().AddListener(&m_main);
    StatisticsViewEventHandler().AddListener(&m_sv);
}

void GuiTest::CloseStore() {
    m_store.CloseDatabase();
}

TContext GuiTest::Context() {
    return TContext{Glo().Registry(),     m_store,
                    m_catalogue,          *m_builder,
                    Glo().Progress(),     *m_settings,
                    MainEventHandler(),   ManagmentViewEventHandler(),
                    StatisticsViewEventHandler(), m_dialogs};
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
    player.timecreated = QDateTime::currentDateTime().addSecs(++m_created);
    return m_store.AddPlayer(player);
}
