#include "DemoMainWindow.h"
#include "editing/PersonInputForm.h"
#include "management/ClubTreeSubForm.h"
#include "management/ManagmentViewForm.h"
#include "management/PlayerGridModel.h"
#include "management/PlayerGridSubForm.h"
#include "refdata/CountryForm.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/ConflictDialog.h"
#include "shell/EditsPanel.h"
#include "shell/Dialogs.h"
#include "shell/InformationSubForm.h"
#include "store/ChangeWatch.h"
#include "support/GuiTestHelpers.h"
#include "support/MessageRecorder.h"
#include "support/PostgresCluster.h"
#include "support/SamplePlayers.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Waits for what officials see on the screen: the other's change travels through the
// server, so it takes a moment.
constexpr int ArrivalMs = 10000;

// The server is started again when a test that stopped it ends, however it ends.
struct TRestartServer {
    ~TRestartServer() {
        if (!PostgresCluster::Shared().IsRunning())
            PostgresCluster::Shared().Start();
    }
};

// Two officials, A and B, each with a program of their own, on one club database on the
// private server: a club, a team and the player Ada Berg. A works without a window, B on
// the main window.
class OfficialsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        PostgresCluster& cluster = PostgresCluster::Shared();
        m_database = cluster.NewDatabase();
        m_address = cluster.Address(m_database).Text();
        m_a.StartStore();
        TDataBaseDataModule& store = m_a.Store();
        store.OpenDatabaseFile(m_address);
        TClubInfo club;
        club.name_official = "Mälarvik HK";
        store.AddClub(club);
        TTeamInfo team;
        team.teamname = "Hawks";
        team.teamsubname = "A-team";
        team.currentlyactive = 1;
        const int teamId = store.AddTeam(team);
        TPlayerInfo player = NewPlayer("Ada", "Berg");
        player.default_teamid = teamId;
        m_playerId = store.AddPlayer(player);
        m_b = std::make_unique<TEndToEndProgram>();
    }
    void TearDown() override {
        GuiTestHelpers::CancelModalWaits();
        m_b.reset();
        m_a.Store().CloseDatabase();
        PostgresCluster::Shared().DropDatabase(m_database);
    }

    // B's main window on the database, logged in as the user given (the superuser when
    // none is).
    TMainForm& ShowB(const QString& user = {}, const QString& password = {}) {
        m_b->StartStore();
        m_b->Store().SetServerPassword(password);
        m_b->Store().OpenDatabaseFile(PostgresCluster::Shared().Address(m_database, user).Text());
        TMainForm& window = ShowMainWindow(*m_b);
        m_view = dynamic_cast<TManagmentViewForm*>(window.ViewNamed(TManagmentViewForm::ViewName));
        EXPECT_NE(m_view, nullptr);
        return window;
    }
    TPlayerGridSubForm& Grid() { return *m_view->PlayerGrid; }
    QStringList GridNames() {
        QStringList names;
        for (const TPlayerInfo* player : Grid().DisplayedPlayers())
            names << player->FullName();
        return names;
    }
    // B focuses the player in the grid, so the information pane shows him.
    void FocusPlayerInGrid() {
        Grid().Grid()->setFocus();
        Grid().Grid()->setCurrentIndex(Grid().Model()->index(0, 0));
    }
    QString PaneText(const char* label) {
        auto* found = m_view->InformationPane->findChild<QLabel*>(label);
        return found ? found->text() : QString();
    }

    QString m_database;
    QString m_address;
    TEndToEndProgram m_a;
    std::unique_ptr<TEndToEndProgram> m_b;
    TManagmentViewForm* m_view = nullptr;
    int m_playerId = 0;
};

// A changes the player's last name in the person form; B's grid row, tree node and
// information pane show it without an update, and B's status line says who.
TEST_F(OfficialsEndToEnd, AEditsAPlayerAndBsViewsShowIt) {
    TMainForm& window = ShowB();
    ASSERT_EQ(GridNames(), QStringList({"Ada Berg"}));
    m_view->ClubTree->VST->expandAll();
    QTRY_VERIFY_WITH_TIMEOUT(m_view->ClubTree->FindPlayerNode(m_playerId).isValid(), ArrivalMs);
    FocusPlayerInGrid();
    ASSERT_EQ(PaneText("PlayerNameLabel"), "Ada Berg");

    bool typed = false;
    GuiTestHelpers::WhenModal<TPersonInputForm>([&](TPersonInputForm* form) {
        form->LastNameEdit->setText("Lund");
        typed = true;
        form->accept();
    });
    ASSERT_EQ(m_a.Context().dialogs.ShowPersonInput(m_playerId, -1, nullptr), QDialog::Accepted);
    ASSERT_TRUE(typed);

    QTRY_COMPARE_WITH_TIMEOUT(GridNames(), QStringList({"Ada Lund"}), ArrivalMs);
    QTRY_COMPARE_WITH_TIMEOUT(PaneText("PlayerNameLabel"), QString("Ada Lund"), ArrivalMs);
    EXPECT_EQ(m_view->ClubTree->FindPlayerNode(m_playerId).data().toString(), "Ada Lund");
    EXPECT_EQ(window.MainStatusTextLabel->text(),
              "Updated by " + PostgresCluster::Shared().Superuser());
    window.close();
}

// A adds a country while B has the country list open: B's list shows it at once, and the
// flag B changed but has not saved yet stays as B set it.
TEST_F(OfficialsEndToEnd, BsOpenReferenceListShowsAsNewCountry) {
    TMainForm& window = ShowB();
    bool arrived = false;
    bool flagKept = false;
    GuiTestHelpers::WhenModal<TCountryForm>([&](TCountryForm* form) {
        QTreeWidget* list = form->TreeList;
        // B unticks the first country nothing uses, without saving.
        QString unticked;
        for (const TReferenceRow& row : form->Rows())
            if (!row.inUse && row.visible) {
                unticked = row.name;
                list->setCurrentItem(list->findItems(row.name, Qt::MatchExactly, 1).value(0));
                form->ToggleFocused();
                break;
            }
        TCountryInformation country;
        country.country_local = "Färöarna";
        country.country_international = "Faroe Islands";
        country.visible = true;
        m_a.Store().AddCountry(country);
        arrived = QTest::qWaitFor(
            [&] { return !list->findItems("Färöarna", Qt::MatchExactly, 1).isEmpty(); },
            ArrivalMs);
        const auto kept = list->findItems(unticked, Qt::MatchExactly, 1);
        flagKept = !unticked.isEmpty() && !kept.isEmpty() &&
                   kept.first()->checkState(0) == Qt::Unchecked;
        form->reject();
    });
    m_b->Context().dialogs.ShowCountryManagement(&window);
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(flagKept);
    window.close();
}

// A coach's login may only read: the commands that write are disabled, the title says so,
// and a save that gets through anyway shows the server's refusal and keeps the form open.
TEST_F(OfficialsEndToEnd, AReaderCannotWrite) {
    PostgresCluster& cluster = PostgresCluster::Shared();
    const QString coach = cluster.NewRole("coach password");
    cluster.Run(m_database, "GRANT SELECT ON ALL TABLES IN SCHEMA public TO " + coach);
    TMainForm& window = ShowB(coach, "coach password");
    EXPECT_TRUE(m_b->Store().IsReadOnly());
    EXPECT_EQ(window.windowTitle(), m_database + QString::fromUtf8(" \u2014 Palvane (read only)"));
    TCommonActionsDataModule& actions = *window.Actions();
    for (QAction* action : {actions.CA_NewClubAction, actions.CA_NewTeamAction,
                            actions.CA_NewPlayerAction, actions.CA_NewCountryAction,
                            actions.CA_NewCityAction})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    ASSERT_EQ(GridNames(), QStringList({"Ada Berg"}));
    FocusPlayerInGrid();
    EXPECT_FALSE(Grid().ModifyPlayerMenuItem()->isEnabled());
    EXPECT_FALSE(Grid().DeletePlayerAction()->isEnabled());
    EXPECT_FALSE(m_view->ClubTree->ModifyMenuItem->isEnabled());
    EXPECT_FALSE(m_view->ClubTree->DeleteTeamAction->isEnabled());
    EXPECT_FALSE(m_view->MV_ImportPlayersAction->isEnabled());

    TMessageRecorder messages;
    bool stayedOpen = false;
    GuiTestHelpers::WhenModal<TPersonInputForm>([&](TPersonInputForm* form) {
        form->LastNameEdit->setText("Lund");
        form->accept();
        stayedOpen = form->isVisible() && form->LastNameEdit->text() == "Lund";
        form->reject();
    });
    EXPECT_EQ(m_b->Context().dialogs.ShowPersonInput(m_playerId, -1, nullptr), QDialog::Rejected);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        "The server refused the change: this login may only read the club's database."))
        << messages.shown[0].text.toStdString();
    TPlayerInfo stored;
    m_a.Store().GetPlayer(m_playerId, stored);
    EXPECT_EQ(stored.name_last, "Berg");
    window.close();
}

// The server dies while B edits: the form keeps what B typed and its save says why it
// failed, the status line says the connection is lost and the commands that write are
// disabled; when the server is back, the connection comes back and the save works.
TEST_F(OfficialsEndToEnd, KillingTheServerMidEditKeepsTheFormsTextAndReconnects) {
    TRestartServer restart;
    TMainForm& window = ShowB();
    PostgresCluster& cluster = PostgresCluster::Shared();
    TCommonActionsDataModule& actions = *window.Actions();
    ASSERT_TRUE(actions.CA_NewPlayerAction->isEnabled());
    FocusPlayerInGrid();
    ASSERT_TRUE(Grid().ModifyPlayerMenuItem()->isEnabled());

    TMessageRecorder messages;
    bool keptWhileLost = false;
    bool disabledWhileLost = false;
    bool statusWhileLost = false;
    GuiTestHelpers::WhenModal<TPersonInputForm>(
        [&](TPersonInputForm* form) {
            form->AddressStreetEdit->setText("Storgatan 1");
            cluster.Stop();
            QTRY_VERIFY_WITH_TIMEOUT(m_b->Changes().IsRetrying(), ArrivalMs);
            statusWhileLost = window.MainStatusTextLabel->text() == TChangeWatch::LostText;
            disabledWhileLost = !actions.CA_NewPlayerAction->isEnabled() &&
                                !Grid().ModifyPlayerMenuItem()->isEnabled();
            form->accept();
            keptWhileLost =
                form->isVisible() && form->AddressStreetEdit->text() == "Storgatan 1";

            cluster.Start();
            QTRY_VERIFY_WITH_TIMEOUT(!m_b->Changes().IsRetrying(), 3 * ArrivalMs);
            form->accept();
        },
        6 * ArrivalMs);
    Grid().ModifyPlayerMenuItem()->trigger();

    EXPECT_TRUE(statusWhileLost) << window.MainStatusTextLabel->text().toStdString();
    EXPECT_TRUE(disabledWhileLost);
    EXPECT_TRUE(keptWhileLost);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        "The connection to the server is lost, so this was not saved."))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(window.MainStatusTextLabel->text(), TChangeWatch::BackText);
    EXPECT_TRUE(actions.CA_NewPlayerAction->isEnabled());
    EXPECT_TRUE(Grid().ModifyPlayerMenuItem()->isEnabled());
    TPlayerInfo stored;
    m_b->Store().GetPlayer(m_playerId, stored);
    EXPECT_EQ(stored.address_street, "Storgatan 1");
    ASSERT_FALSE(Grid().DisplayedPlayers().empty());
    EXPECT_EQ(Grid().DisplayedPlayers().front()->address_street, "Storgatan 1");
    window.close();
}

// Both edit the same player: A saves first, B's view shows it at once, and B's save gets
// the conflict instead of writing over A's change. B reloads A's version with his own edit
// listed beside it, enters it again and saves: both edits are kept.
TEST_F(OfficialsEndToEnd, BothEditTheSamePlayerAndTheSecondGetsTheConflict) {
    TMainForm& window = ShowB();
    FocusPlayerInGrid();
    ASSERT_TRUE(Grid().ModifyPlayerMenuItem()->isEnabled());

    QString conflict;
    bool reloadedTheirs = false;
    bool ownEditListed = false;
    GuiTestHelpers::WhenModal<TPersonInputForm>(
        [&](TPersonInputForm* formB) {
            formB->NicknameEdit->setText("Ace");
            // A, in his own program, changes the last name meanwhile.
            const TContext& a = m_a.Context();
            TPersonInputForm formA(a.store, a.builder, a.dialogs, m_playerId, -1);
            formA.show();
            formA.LastNameEdit->setText("Lund");
            formA.OKButton->click();
            EXPECT_EQ(formA.result(), QDialog::Accepted);
            QTRY_COMPARE_WITH_TIMEOUT(GridNames(), QStringList({"Ada Lund"}), ArrivalMs);

            GuiTestHelpers::WhenModal<TConflictDialog>([&](TConflictDialog* dialog) {
                conflict = dialog->MessageLabel->text();
                dialog->ReloadButton->click();
            });
            formB->OKButton->click();
            reloadedTheirs = formB->isVisible() && formB->LastNameEdit->text() == "Lund";
            const QTreeWidget* edits = formB->EditsPanel->EditList;
            for (int row = 0; row < edits->topLevelItemCount(); ++row)
                ownEditListed = ownEditListed || edits->topLevelItem(row)->text(1) == "Ace";
            formB->NicknameEdit->setText("Ace");
            formB->OKButton->click();
        },
        3 * ArrivalMs);
    Grid().ModifyPlayerMenuItem()->trigger();

    EXPECT_TRUE(conflict.startsWith("Ada Lund was changed by ")) << conflict.toStdString();
    EXPECT_TRUE(reloadedTheirs);
    EXPECT_TRUE(ownEditListed);
    TPlayerInfo stored;
    m_a.Store().GetPlayer(m_playerId, stored);
    EXPECT_EQ(stored.name_last, "Lund");
    EXPECT_EQ(stored.name_nick, "Ace");
    window.close();
}

} // namespace
