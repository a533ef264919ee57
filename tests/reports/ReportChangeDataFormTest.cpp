#include "reports/ReportChangeDataForm.h"

#include "exchange/KIVXMLExport.h"
#include "exchange/KIVXMLImport.h"
#include "exchange/PlayerCsvImport.h"
#include "app/Paths.h"
#include "support/GuiFixture.h"
#include "support/GuiTestHelpers.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

using GuiTestHelpers::WhenModal;

namespace {

QStringList Ids(const TPlayerList& players) {
    QStringList ids;
    for (const auto& p : players)
        ids << QString::number(p->playerid);
    return ids;
}

QStringList TreeLines(QTreeView* tree) {
    QStringList lines;
    const QAbstractItemModel* model = tree->model();
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex item = model->index(row, 0, parent);
            lines << QString(depth, '-') + item.data().toString();
            walk(item, depth + 1);
        }
    };
    walk(QModelIndex(), 0);
    return lines;
}

QModelIndex Find(QTreeView* tree, const QString& text) {
    const QAbstractItemModel* model = tree->model();
    return model
        ->match(model->index(0, 0), Qt::DisplayRole, text, 1,
                Qt::MatchRecursive | Qt::MatchExactly | Qt::MatchWrap)
        .value(0);
}

} // namespace

class ReportChangeDataFormTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        AddClub(QString::fromUtf8("Mälarvik HK"));
        const int a = AddTeam("Senior", "A-team");
        const int b = AddTeam("Senior", "B-team");
        m_ids << AddPlayer("Erik", "Lindqvist", a) << AddPlayer(QString::fromUtf8("Åsa"), "O'Neill", b)
              << AddPlayer("Jonas", "Berg", a) << AddPlayer("Kim", "Nyberg", b);
        m_dataFile = TPaths::DataRoot() + "Export/exportfromReportview.xml";
        QDir().mkpath(TPaths::DataRoot() + "Export");
    }

    // The selection as the dialog writes it for a database (this one unless named).
    void WriteSelection(const QList<int>& ids, const QString& database = {}) {
        TPlayerList all, chosen;
        m_store.GetPlayers(all);
        for (int id : ids)
            for (const auto& p : all)
                if (p->playerid == id)
                    chosen.push_back(std::make_unique<TPlayerInfo>(*p));
        TKIVXMLExport exporter;
        exporter.DatabaseFile = database.isEmpty() ? m_store.DatabaseFile() : database;
        exporter.Export(&chosen, THeaderOptions(), TBorderOptions(), m_dataFile);
    }

    QStringList FileIds() {
        TPlayerList players;
        TKIVXMLImport().ReadPlayers(m_dataFile, &players);
        return Ids(players);
    }

    QList<int> m_ids;
    QString m_dataFile;
};

TEST_F(ReportChangeDataFormTest, OpensWithTheFilePlayersOnTheRightAndTheOthersOnTheLeft) {
    WriteSelection({m_ids[3], m_ids[1]});
    TReportChangeDataForm form(m_store, m_dataFile);
    form.Prepare();
    EXPECT_EQ(form.windowTitle(), "Change data");
    EXPECT_EQ(Ids(form.SelectedPlayers()),
              QStringList({QString::number(m_ids[3]), QString::number(m_ids[1])}));
    EXPECT_EQ(TreeLines(form.AvailableTree),
              QStringList({QString::fromUtf8("Mälarvik HK"), "-Senior", "--A-team",
                           "---Erik Lindqvist", "---Jonas Berg"}));
    EXPECT_EQ(TreeLines(form.SelectedTree),
              QStringList({QString::fromUtf8("Mälarvik HK"), "-Senior", "--B-team",
                           "---Kim Nyberg", QString::fromUtf8("---Åsa O'Neill")}));
    EXPECT_EQ(form.AvailableCountLabel->text(), "2 Available Players");
    EXPECT_EQ(form.SelectedCountLabel->text(), "2 Selected Players");
}

TEST_F(ReportChangeDataFormTest, CountTexts) {
    const struct {
        int count;
        const char* kind;
        const char* text;
    } cases[] = {{0, "Available", "No Available Players"},
                 {1, "Available", "1 Available Player"},
                 {2, "Selected", "2 Selected Players"},
                 {0, "Selected", "No Selected Players"},
                 {1, "Selected", "1 Selected Player"}};
    for (const auto& c : cases)
        EXPECT_EQ(TReportChangeDataForm::CountText(c.count, c.kind), c.text);
}

TEST_F(ReportChangeDataFormTest, MovingOneAndBackPutsThePlayerLast) {
    TReportChangeDataForm form(m_store, m_dataFile);
    form.Prepare();
    // A group node moves nothing.
    form.AvailableTree->setCurrentIndex(Find(form.AvailableTree, "A-team"));
    form.MoveRightButton->click();
    EXPECT_TRUE(form.SelectedPlayers().empty());

    form.AvailableTree->setCurrentIndex(Find(form.AvailableTree, "Erik Lindqvist"));
    form.MoveRightButton->click();
    EXPECT_EQ(form.SelectedCountLabel->text(), "1 Selected Player");
    EXPECT_EQ(form.AvailableCountLabel->text(), "3 Available Players");
    form.SelectedTree->setCurrentIndex(Find(form.SelectedTree, "Erik Lindqvist"));
    form.MoveLeftButton->click();
    EXPECT_EQ(Ids(form.AvailablePlayers()).last(), QString::number(m_ids[0]));
    EXPECT_EQ(form.SelectedCountLabel->text(), "No Selected Players");
}

TEST_F(ReportChangeDataFormTest, AllRightThenOkWritesTheReverseOrder) {
    int selected = -1;
    WhenModal<TReportChangeDataForm>([](TReportChangeDataForm* form) {
        form->MoveRightAllButton->click();
        EXPECT_EQ(form->AvailableCountLabel->text(), "No Available Players");
        form->accept();
    });
    EXPECT_EQ(ShowChangeData(m_store, selected, nullptr), QDialog::Accepted);
    EXPECT_EQ(selected, 4);
    EXPECT_EQ(FileIds(), QStringList({QString::number(m_ids[3]), QString::number(m_ids[2]),
                                      QString::number(m_ids[1]), QString::number(m_ids[0])}));
    const QByteArray file = TestFiles::ReadFile(m_dataFile);
    EXPECT_TRUE(file.contains("&amp;#0197;sa"));
    EXPECT_TRUE(file.contains("<text visible=\"0\">"));
}

TEST_F(ReportChangeDataFormTest, CancelLeavesTheFileAlone) {
    WriteSelection({m_ids[2]});
    const QByteArray before = TestFiles::ReadFile(m_dataFile);
    int selected = -1;
    WhenModal<TReportChangeDataForm>([](TReportChangeDataForm* form) {
        form->MoveLeftAllButton->click();
        form->reject();
    });
    EXPECT_EQ(ShowChangeData(m_store, selected, nullptr), QDialog::Rejected);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(TestFiles::ReadFile(m_dataFile), before);
}

TEST_F(ReportChangeDataFormTest, OkWithNobodyWritesThePlaceholder) {
    WriteSelection({m_ids[0]});
    int selected = -1;
    WhenModal<TReportChangeDataForm>([](TReportChangeDataForm* form) {
        form->MoveLeftAllButton->click();
        form->accept();
    });
    EXPECT_EQ(ShowChangeData(m_store, selected, nullptr), QDialog::Accepted);
    EXPECT_EQ(selected, 0);
    EXPECT_TRUE(FileIds().isEmpty());
    EXPECT_TRUE(TestFiles::ReadFile(m_dataFile).contains("-1"));
}

// Another database's selection holds its own ids: here they are other people, so the
// dialog starts with nobody selected.
TEST_F(ReportChangeDataFormTest, ASelectionOfAnotherDatabaseSelectsNobody) {
    WriteSelection({m_ids[3], m_ids[1]}, TestEnvironment::Root() + "Data/Other club.kiv");
    TReportChangeDataForm form(m_store, m_dataFile);
    form.Prepare();
    EXPECT_TRUE(form.SelectedPlayers().empty());
    EXPECT_EQ(form.AvailablePlayers().size(), 4u);
    EXPECT_EQ(form.SelectedCountLabel->text(), "No Selected Players");
    EXPECT_TRUE(m_messages->shown.empty());
}

// A file that cannot be read is reported, and the dialog still opens, empty on the right,
// so that OK writes a good file in its place.
TEST_F(ReportChangeDataFormTest, AnUnreadableFileIsReportedAndTheDialogStillOpens) {
    TestFiles::WriteFile(m_dataFile, "<document><players><player>");
    bool opened = false;
    WhenModal<TReportChangeDataForm>([&](TReportChangeDataForm* form) {
        opened = true;
        EXPECT_EQ(form->SelectedCountLabel->text(), "No Selected Players");
        EXPECT_EQ(form->AvailablePlayers().size(), 4u);
        form->AvailableTree->setCurrentIndex(Find(form->AvailableTree, "Jonas Berg"));
        form->MoveRightButton->click();
        form->accept();
    });
    int selected = -1;
    EXPECT_EQ(ShowChangeData(m_store, selected, nullptr), QDialog::Accepted);
    EXPECT_TRUE(opened);
    ASSERT_EQ(m_messages->shown.size(), 1u);
    EXPECT_TRUE(m_messages->shown[0].text.contains("exportfromReportview.xml"))
        << m_messages->shown[0].text.toStdString();
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(FileIds(), QStringList({QString::number(m_ids[2])}));
}

// What the user closed stays closed when players move; what is new opens.
TEST_F(ReportChangeDataFormTest, MovingPlayersKeepsTheTreesOpenAndClosedNodes) {
    WriteSelection({m_ids[3]});
    TReportChangeDataForm form(m_store, m_dataFile);
    form.Prepare();
    const auto expanded = [](QTreeView* tree, const QString& text) {
        const QModelIndex item = Find(tree, text);
        return item.isValid() && tree->isExpanded(item);
    };
    form.AvailableTree->collapse(Find(form.AvailableTree, "B-team"));
    form.SelectedTree->collapse(Find(form.SelectedTree, "Senior"));

    form.AvailableTree->setCurrentIndex(Find(form.AvailableTree, "Erik Lindqvist"));
    form.MoveRightButton->click();
    ASSERT_EQ(form.SelectedPlayers().size(), 2u);
    EXPECT_FALSE(expanded(form.AvailableTree, "B-team"));
    EXPECT_TRUE(expanded(form.AvailableTree, "A-team"));
    EXPECT_FALSE(expanded(form.SelectedTree, "Senior"));
    EXPECT_TRUE(expanded(form.SelectedTree, "A-team")); // new on this side

    form.MoveLeftAllButton->click();
    EXPECT_FALSE(expanded(form.AvailableTree, "B-team"));
    EXPECT_TRUE(expanded(form.AvailableTree, QString::fromUtf8("Mälarvik HK")));
}

// OK writes which database the selection belongs to and each player's team names.
TEST_F(ReportChangeDataFormTest, OkWritesTheDatabaseAndTheTeamNames) {
    int selected = -1;
    WhenModal<TReportChangeDataForm>([](TReportChangeDataForm* form) {
        form->AvailableTree->setCurrentIndex(Find(form->AvailableTree, "Kim Nyberg"));
        form->MoveRightButton->click();
        form->accept();
    });
    ASSERT_EQ(ShowChangeData(m_store, selected, nullptr), QDialog::Accepted);
    EXPECT_EQ(TKIVXMLImport::DatabaseOf(m_dataFile), m_store.DatabaseFile());
    const QByteArray file = TestFiles::ReadFile(m_dataFile);
    EXPECT_TRUE(file.contains("<teamname>\rSenior\r</teamname>\r<teamsubname>\rB-team\r"))
        << file.toStdString();
}

// Twenty thousand players imported into the club, all moved to the right and OK pressed:
// the writing runs with a progress window, and its Cancel stops it with the old report
// data file untouched and nobody written.
TEST_F(ReportChangeDataFormTest, CancellingTheWritingOfManyPlayersKeepsTheOldFile) {
    const int team = AddTeam("Juniors", "C-team");
    const QString csv = TestEnvironment::NewFolder("many") + "/players.csv";
    QByteArray rows = "first,last\n";
    for (int i = 0; i < 20000; ++i)
        rows += "Player" + QByteArray::number(i) + ",Many" + QByteArray::number(i % 97) + "\n";
    TestFiles::WriteFile(csv, rows);
    TPlayerCsvImport::TOptions options;
    options.fileName = csv;
    options.fields = {TCsvPlayerFields::FirstName, TCsvPlayerFields::LastName};
    options.defaultTeamId = team;
    ASSERT_EQ(TPlayerCsvImport(m_store, m_store, m_store).Import(options).added, 20000);
    WriteSelection({m_ids[2]});
    const QByteArray before = TestFiles::ReadFile(m_dataFile);

    bool cancelled = false;
    WhenModal<TReportChangeDataForm>([&cancelled](TReportChangeDataForm* form) {
        form->MoveRightAllButton->click();
        EXPECT_EQ(form->SelectedCountLabel->text(), "20004 Selected Players");
        // Cancel as soon as the writing has begun.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, &cancelled] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<QProgressDialog*>(widget);
                    progress && progress->objectName() == "WriteProgress") {
                    progress->cancel();
                    cancelled = true;
                    poll->deleteLater();
                    poll->stop();
                    return;
                }
        });
        poll->start(0);
        form->accept();
    });
    int selected = -1;
    EXPECT_EQ(ShowChangeData(m_store, selected, nullptr), QDialog::Rejected);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(m_messages->shown.empty());
    EXPECT_EQ(TestFiles::ReadFile(m_dataFile), before);
}
