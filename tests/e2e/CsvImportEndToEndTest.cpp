/*
 * Runs on both backends, starting from the demonstration club, and writes a 200-row semicolon file
 * to import. It drives Import Players by keyboard from the File menu. The wizard's steps are
 * queued with WhenModal before the menu keys open it. The walked flag and the wait for no modal
 * widget make the test continue only after the wizard has closed. It then checks the summary
 * message and the store count. It checks that the grid, club tree and statistics birthday list
 * show the new players without a manual reload. Last, it checks that the grid's CSV export gives
 * back every imported last name and a mobile number.
 */
#include "DemoMainWindow.h"
#include "management/ClubTreeSubForm.h"
#include "shell/ClubTreeModel.h"
#include "management/ImportPlayersForm.h"
#include "management/ManagmentViewForm.h"
#include "management/PlayerGridModel.h"
#include "management/PlayerGridSubForm.h"
#include "exchange/CsvWriter.h"
#include "shell/CommonActionsDataModule.h"
#include "statistics/BirthdaySubForm.h"
#include "statistics/StatisticsViewForm.h"
#include "support/FileDialogAnswers.h"
#include "support/GuiTestHelpers.h"
#include "support/MessageRecorder.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QTreeView>
#include <QLineEdit>
#include <QTableWidget>
#include <QMenu>
#include <QTest>

namespace {

// Keys go to the focused widget, or to the active window when none has focus, so they reach
// whichever dialog or popup is current.
QWidget* Focused() {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused : QApplication::activeWindow();
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focused(), key, modifiers);
}

// 200 players for the demonstration club's teams, as a spreadsheet saves them.
QByteArray TwoHundredPlayers() {
    // Rows cycle through the three team strings with i % 3, so the first two get 67 players and
    // the third 66.
    const char* const teams[] = {"Mälarvik HK/J20", "Mälarvik HK/J18",
                                 "Mälarvik HK Dam/Girls U16"};
    // %1 appears three times and is replaced in every place. For i = 7 the row reads Imported007,
    // day 08, month 08, year 1997, teams[1], mobile 070-007, e-mail p007, city GOTEBORG (odd i).
    QByteArray text = "\xEF\xBB\xBFLast name;First name;Birthday;Team;Mobile;E-mail;City\r\n";
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("Imported%1;Player;%2.%3.%4;%5;070-%1;p%1@example.org;%6\r\n")
                    .arg(i, 3, 10, QLatin1Char('0'))
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                    .arg(1990 + i % 20)
                    .arg(QString::fromUtf8(teams[i % 3]))
                    .arg(i % 2 ? QStringLiteral("GOTEBORG") : QStringLiteral("stockholm"))
                    .toUtf8();
    return text;
}

} // namespace

using CsvImportEndToEnd = EndToEndTest;

// Import Players by keyboard into the demonstration club: the grid, the tree and the
// statistics show the new players at once; the grid's CSV export gives them back.
TEST_P(CsvImportEndToEnd, TwoHundredPlayersByKeyboardThenExportedAgain) {
    TEndToEndProgram program;
    TMainForm& mainForm = ShowMainWindowOnDemo(program, GetParam());
    TDataStore& store = program.Store();
    const int before = store.CountPlayers();
    const QString file = TestFiles::WriteFile(TestEnvironment::NewFolder("csv") + "/club.csv",
                                              TwoHundredPlayers());
    auto* view =
        dynamic_cast<TManagmentViewForm*>(mainForm.ViewNamed(TManagmentViewForm::ViewName));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->MV_ImportPlayersAction->isEnabled());
    TMessageRecorder messages;
    TFileDialogAnswers files;

    bool walked = false;
    // Queued before the menu opens the wizard. It waits up to five seconds each for the window and
    // the file name edit to be active and focused. Three Returns then read the file (page 1,
    // preview capped at PreviewRows), pass the column page (page 2, 200 to add, none skipped) and
    // import.
    GuiTestHelpers::WhenModal<TImportPlayersForm>([&](TImportPlayersForm* form) {
        form->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), form, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(form->FileNameEdit), 5000);
        QTest::keyClicks(form->FileNameEdit, file);
        Key(Qt::Key_Return); // reads the file and goes on to the columns
        EXPECT_EQ(form->Page(), 1);
        EXPECT_EQ(form->PreviewTable->rowCount(), TImportPlayersForm::PreviewRows);
        Key(Qt::Key_Return); // Next, the default button
        EXPECT_EQ(form->Page(), 2);
        EXPECT_EQ(form->LastCheck().toAdd, 200);
        EXPECT_TRUE(form->LastCheck().skipped.empty());
        Key(Qt::Key_Return); // Import, the default button now
        // Set only after every step, so the later wait fails if a check returned from the callback
        // early.
        walked = true;
    });
    // File > Import Players... by its letters.
    mainForm.activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &mainForm, 5000);
    QTest::keyClick(&mainForm, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() != nullptr, 5000);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_I);
    QTRY_VERIFY_WITH_TIMEOUT(walked, 10000);
    // Waiting until no modal widget is left makes sure the import has finished before its results
    // are checked.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeModalWidget(), nullptr, 10000);

    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().text, "200 added, 0 updated, 0 skipped.");
    EXPECT_EQ(store.CountPlayers(), before + 200);

    // The grid (the whole club), the tree and the statistics, without a reload by hand.
    TPlayerGridSubForm& grid = *view->PlayerGrid;
    TClubTreeSubForm& tree = *view->ClubTree;
    tree.VST->setFocus();
    // Row 0 of the tree model is the club; selecting it makes the grid list every team, so it
    // holds before + 200 players.
    tree.VST->setCurrentIndex(tree.Model()->index(0, 0)); // the club: every team
    EXPECT_EQ(int(grid.DisplayedPlayers().size()), before + 200);
    int imported = 0;
    int someId = 0;
    int someTeam = 0;
    // The last imported player's id and team are kept so the tree can be searched for that team
    // and player below.
    for (const TPlayerInfo* player : grid.DisplayedPlayers())
        if (player->name_last.startsWith("Imported")) {
            ++imported;
            someId = player->playerid;
            someTeam = player->default_teamid;
        }
    EXPECT_EQ(imported, 200);
    const QModelIndex teamNode = tree.FindTeamNode(someTeam);
    ASSERT_TRUE(teamNode.isValid());
    tree.VST->expand(teamNode);
    EXPECT_TRUE(tree.FindPlayerNode(someId).isValid());
    // The Statistics view (Ctrl+3) counts them in its birthday overview.
    QTest::keyClick(&mainForm, Qt::Key_3, Qt::ControlModifier);
    auto* statistics =
        dynamic_cast<TStatisticsViewForm*>(mainForm.ViewNamed(TStatisticsViewForm::ViewName));
    ASSERT_NE(statistics, nullptr);
    // Polled for up to five seconds after Ctrl+3, until the birthday list counts every player.
    QTRY_COMPARE_WITH_TIMEOUT(int(statistics->BirthdayForm->Players().size()), before + 200,
                              5000);

    // Export and compare: every imported player comes out with his columns.
    const QString exported = TestEnvironment::NewFolder("export") + "/grid.csv";
    // The answer is set before the export action asks for a file name.
    files.Answer(exported);
    view->MV_CsvExportAction->trigger();
    const QByteArray bytes = TestFiles::ReadFile(exported);
    // The export starts with the same three-byte prefix as the imported file, and mid(3) drops it
    // before decoding.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
    // SkipEmptyParts drops the piece after the final "\r\n", leaving the header plus one line per
    // player.
    EXPECT_EQ(lines.size(), 1 + before + 200);
    const QList<QStringList> rows = grid.CsvRows();
    // The separator follows the locale, so the header is split with it and compared to the grid's
    // first CsvRows row.
    const QChar separator = TCsvWriter::SeparatorFor(QLocale());
    EXPECT_EQ(lines.front().split(separator), rows.front());
    QStringList wanted;
    for (int i = 0; i < 200; ++i)
        wanted += QStringLiteral("Imported%1").arg(i, 3, 10, QLatin1Char('0'));
    QStringList found;
    for (const QString& line : lines)
        if (line.contains("Imported"))
            found += line.section(separator, rows.front().indexOf("Last Name"),
                                  rows.front().indexOf("Last Name"));
    found.sort();
    EXPECT_EQ(found, wanted);
    EXPECT_TRUE(text.contains("070-007")) << "the mobile numbers are in the grid's columns";
}

INSTANTIATE_END_TO_END_ON_BOTH_BACKENDS(CsvImportEndToEnd);
