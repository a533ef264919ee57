/*
 * Drives the player import dialog the way a user does, against the fixture's store. Opening a CSV
 * file fills the first page with a guessed separator, encoding, caption setting and a preview.
 * Next moves on to the column mapping page and then to a check page, and Import writes the players
 * and reports the result. The fixture adds a club and a "Seniors" team. CsvFile writes test input,
 * and StoredRows reads the store back through the player grid's CSV rows. Other tests cover files
 * the dialog cannot read and a round trip from the grid's own CSV export back into the store.
 */
#include "management/ImportPlayersForm.h"

#include "management/PlayerGridSubForm.h"
#include "exchange/Settings.h"
#include "management/PlayerGridModel.h"

#include "ManagementFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QTreeView>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

using Fields = TCsvPlayerFields;

class ImportPlayersFormTest : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        AddClub("Club");
        m_seniors = AddTeam("Seniors", "");
        Record();
    }

    // Writes the bytes as players.csv in a folder from TestEnvironment::NewFolder and returns the
    // path, which the tests pass to OpenFile.
    QString CsvFile(const QByteArray& bytes) {
        return TestFiles::WriteFile(TestEnvironment::NewFolder("csv") + "/players.csv", bytes);
    }

    // Reads the store as the grid shows it: a temporary grid is shown, registered, filled by
    // evShowAll and unregistered before it is destroyed at the end of the call. Rows after the
    // caption row are sorted, so comparisons do not depend on the store's order. For example, two
    // players give three rows, and the captions stay at index 0.
    QList<QStringList> StoredRows() {
        TPlayerGridSubForm grid(Context());
        grid.show();
        m_managementEvents.AddListener(&grid);
        m_managementEvents.Broadcast(evShowAll);
        m_managementEvents.RemoveListener(grid.GetName());
        QList<QStringList> rows = grid.CsvRows();
        std::sort(rows.begin() + 1, rows.end());
        return rows;
    }

    // Id of the "Seniors" team, used when tests add players to it.
    int m_seniors = 0;
};

} // namespace

// The three pages walked as a user does, down to the summary and the skipped rows' file.
TEST_F(ImportPlayersFormTest, WalksFromTheFileToTheSummary) {
    // Three data rows: one valid, one dated 31 February, and one naming a team U12 that does not
    // exist yet.
    const QString file = CsvFile("\xEF\xBB\xBFNachname;Vorname;Birthday;Team;Cell\r\n"
                                 "Berg;Anna;12.03.2010;Seniors;070-1\r\n"
                                 "Lind;Bo;31.02.2010;;\r\n"
                                 "Ek;Ola;01.01.2001;U12;\r\n");
    TImportPlayersForm form(Context());
    ASSERT_TRUE(form.OpenFile(file));
    // Separator, encoding and captions are guessed from the file itself. The caption row becomes
    // the preview's header, so three of the four lines are preview rows.
    EXPECT_EQ(form.SeparatorComboBox->currentText(), "Semicolon");
    EXPECT_EQ(form.EncodingComboBox->currentText(), "UTF-8");
    EXPECT_TRUE(form.CaptionsCheckBox->isChecked());
    ASSERT_EQ(form.PreviewTable->rowCount(), 3);
    EXPECT_EQ(form.PreviewTable->horizontalHeaderItem(0)->text(), "Nachname");
    EXPECT_EQ(form.PreviewTable->item(0, 1)->text(), "Anna");

    // Page 1 has one field combo box per file column, five here. Birthday and Cell are recognised
    // as Birth date and Mobile.
    form.NextButtonClick();
    ASSERT_EQ(form.Page(), 1);
    ASSERT_EQ(form.FieldComboBoxes.size(), 5);
    // Captions it does not know are left to the user.
    EXPECT_EQ(form.FieldComboBoxes[0]->currentText(), "ignore");
    EXPECT_EQ(form.FieldComboBoxes[2]->currentText(), "Birth date");
    EXPECT_EQ(form.FieldComboBoxes[4]->currentText(), "Mobile");
    // Next validates the mapping first. Without a last name column it stays on page 1 and shows a
    // message.
    form.NextButtonClick();
    EXPECT_EQ(form.Page(), 1); // no last name column yet
    EXPECT_EQ(m_messages->Texts().last(), "Choose the column that holds the last name.");
    // Combo box indexes equal TCsvPlayerFields values, so setting the index picks the field.
    form.FieldComboBoxes[0]->setCurrentIndex(Fields::LastName);
    form.FieldComboBoxes[1]->setCurrentIndex(Fields::FirstName);
    // Reaching page 2 runs the check only; nothing is stored yet.
    form.NextButtonClick();
    ASSERT_EQ(form.Page(), 2);
    EXPECT_EQ(m_store.CountPlayers(), 0);
    ASSERT_EQ(form.SkippedTreeList->topLevelItemCount(), 2);
    EXPECT_EQ(form.SkippedTreeList->topLevelItem(0)->text(0), "3");
    EXPECT_EQ(form.SkippedTreeList->topLevelItem(0)->text(1),
              "birth date \"31.02.2010\" is no date");
    EXPECT_EQ(form.SkippedTreeList->topLevelItem(1)->text(1), "unknown team \"U12\"");
    // The box appears because a row named an unknown team. Checking it reruns the check, so the
    // U12 row now passes and two rows are to be added.
    EXPECT_TRUE(form.CreateTeamsCheckBox->isVisibleTo(&form));
    form.CreateTeamsCheckBox->setChecked(true); // checks again
    EXPECT_EQ(form.SkippedTreeList->topLevelItemCount(), 1);
    EXPECT_EQ(form.LastCheck().toAdd, 2);

    const QString saved = TestEnvironment::NewFolder("skipped") + "/skipped.csv";
    // The queued Yes answers the summary question and the queued path answers the save dialog;
    // both are asked inside ImportButtonClick.
    m_messages->Answer(QMessageBox::Yes);
    m_files->Answer(saved);
    form.ImportButtonClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(m_messages->shown.back().text,
              "2 added, 0 updated, 1 skipped.\n\nSave the skipped rows as a CSV file, with the "
              "reason for each?");
    EXPECT_EQ(m_store.CountPlayers(), 2);
    // Two teams: Seniors and the U12 team created by the import.
    EXPECT_EQ(m_store.CountTeams(), 2);
    // The reason is added as one more field after the row's five, quoted, with its own quotes
    // doubled as CSV requires.
    EXPECT_TRUE(TestFiles::ReadFile(saved).contains("Lind;Bo;31.02.2010;;;\""
                                                    "birth date \"\"31.02.2010\"\" is no date"));
    // The views hear of it at once.
    ASSERT_FALSE(m_main.events.empty());
    // Import ends with evUpdateAll on the main handler.
    EXPECT_EQ(m_main.events.back().code, evUpdateAll);

    // The choices are remembered for the next file with these captions.
    TImportPlayersForm next(Context());
    // Comma separated, with the same captions in the other order. Each column still gets the field
    // chosen for its caption, so the mapping follows caption text, not position.
    ASSERT_TRUE(next.OpenFile(CsvFile("Vorname,Nachname\nX,Y\n")));
    next.NextButtonClick();
    ASSERT_EQ(next.FieldComboBoxes.size(), 2);
    EXPECT_EQ(next.FieldComboBoxes[0]->currentIndex(), Fields::FirstName);
    EXPECT_EQ(next.FieldComboBoxes[1]->currentIndex(), Fields::LastName);
}

TEST_F(ImportPlayersFormTest, AFileItCannotReadGetsAMessageAndNothingChanges) {
    TImportPlayersForm form(Context());
    // The content is refused with a message naming UTF-16, and a missing file also returns false.
    // Neither enables Next or leaves page 0.
    EXPECT_FALSE(form.OpenFile(CsvFile(QByteArray("\xFF\xFEL\0a\0", 6))));
    EXPECT_TRUE(m_messages->Texts().last().startsWith("The file is saved as UTF-16 text."));
    EXPECT_FALSE(form.OpenFile(TestEnvironment::NewFolder("none") + "/missing.csv"));
    EXPECT_FALSE(form.NextButton->isEnabled());
    EXPECT_EQ(form.Page(), 0);
}

// The grid's export: visible columns in display order with their captions, formulas kept
// from running; read back in, it gives the same players.
TEST_F(ImportPlayersFormTest, TheGridsCsvExportComesBackAsTheSamePlayers) {
    // The last name starts with '=', which the export must keep from running as a formula; the
    // next one holds a comma, which forces quoting.
    const int berg = AddPlayer("Anna", "=Berg", m_seniors);
    AddPlayer("Bo", "Lind, Jr.", m_seniors);
    TPlayerList players;
    m_store.GetPlayersById({berg}, players);
    TPlayerInfo changed = *players.front();
    // The cell phone starts with '+', another character the export guards with an apostrophe.
    changed.address_city = "2";
    changed.address_country = "1";
    changed.age_year = 2001;
    changed.player_number = 9;
    changed.default_cellularphone = "+46 70 1";
    m_store.UpdatePlayer(berg, changed);

    // The shipped column layout.
    TestFiles::WriteFile(TSettings::LayoutFile("user"),
                         TestFiles::ReadFile(PALVANE_TEST_SHARE_DIR "/Data/xml/MVPGSDefault.xml"));
    // The copied layout decides the columns: Last Name first and Street hidden. Three rows means
    // the captions plus two players.
    const QList<QStringList> before = StoredRows();
    ASSERT_EQ(before.size(), 3);
    ASSERT_FALSE(before[0].isEmpty());
    EXPECT_EQ(before[0].first(), "Last Name");
    EXPECT_FALSE(before[0].contains("Street")); // hidden in the layout

    TPlayerGridSubForm grid(Context());
    grid.show();
    m_managementEvents.AddListener(&grid);
    m_managementEvents.Broadcast(evShowAll);
    // The export writes columns in display order, so "#" now comes first. exported is read after
    // the export so it uses this order.
    grid.Grid()->header()->moveSection(1, 0); // "#" first now
    const QString file = TestEnvironment::NewFolder("export") + "/players.csv";
    m_files->Answer(file);
    grid.ExportCsvAction()->trigger();
    m_managementEvents.RemoveListener(grid.GetName());
    const QList<QStringList> exported = StoredRows(); // in the order the drag saved
    const QByteArray bytes = TestFiles::ReadFile(file);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF#,Last Name,First Name,")) << bytes.left(60).constData();
    // The '=' and '+' cells gain a leading apostrophe, and the name with a comma is quoted.
    EXPECT_TRUE(bytes.contains("\r\n9,'=Berg,Anna,"));
    EXPECT_TRUE(bytes.contains(",\"Lind, Jr.\",Bo,"));
    EXPECT_TRUE(bytes.contains(",'+46 70 1,"));

    // Gone, and back from the file.
    for (const auto& player : std::as_const(players))
        m_store.DeletePlayer(player->playerid);
    // players holds only Berg, so the loop removes one player; the second player is deleted by the
    // next id.
    m_store.DeletePlayer(berg + 1);
    ASSERT_EQ(m_store.CountPlayers(), 0);
    TImportPlayersForm form(Context());
    ASSERT_TRUE(form.OpenFile(file));
    // Two clicks accept the guessed mapping, since the export's own captions are all recognised.
    form.NextButtonClick();
    form.NextButtonClick();
    ASSERT_EQ(form.Page(), 2);
    EXPECT_EQ(form.LastCheck().toAdd, 2);
    form.ImportButtonClick();
    // Rows equal to those taken after the export mean the round trip through the file changed no
    // shown value.
    EXPECT_EQ(StoredRows(), exported);
}
