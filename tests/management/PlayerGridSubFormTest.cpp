/*
 * Drives the player grid sub-form against a copy of the shipped demo database, with dialogs
 * replaced by hooks in TDialogs. Before each grid is built, a column layout is written to the user
 * settings file. The fixture registers the grid and two TRecorder listeners on the management-view
 * and main dispatchers. Each test can then broadcast events into the grid and read back, in order,
 * what the grid broadcast. Tests cover header sorting and its persistence, saving the layout after
 * a drag or resize, filter events, selection announcements, and delete with its conflict handling.
 * They also cover the member commands, printing, text and CSV export with cancellation, and
 * keyboard handling.
 */
#include "management/PlayerGridSubForm.h"
#include "app/Glo.h"
#include "exchange/Settings.h"
#include "datafiles/TextFileExportForm.h"
#include "management/PlayerGridModel.h"
#include "management/PlayerGridPrintPage.h"
#include "model/PlayerField.h"
#include "model/TextOrder.h"
#include "model/StringList.h"
#include "model/TeamInfo.h"
#include "reports/PrintPreviewForm.h"
#include "shell/BuildClass.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/ConflictDialog.h"
#include "shell/EraseMemberForm.h"
#include "shell/Context.h"
#include "app/MainEventHandler.h"
#include "app/ManagmentViewEventHandler.h"
#include "app/StatisticsViewEventHandler.h"
#include "store/DataBaseDataModule.h"
#include "store/FileCatalogue.h"

#include "support/FileDialogAnswers.h"
#include "support/GuiTestHelpers.h"
#include "support/MessageRecorder.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include "management/FilterButton.h"
#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Remembers what was broadcast on a dispatcher.
class TRecorder : public IListener {
public:
    // One record per Notify call, kept in arrival order.
    struct TEvent {
        TEventCode code;
        int playerId; // -1 without a player object
        QString text;
    };
    explicit TRecorder(QString name) : m_name(std::move(name)) {}
    QString GetName() const override { return m_name; }
    // Any object that is not a TPlayerInfo, null included, is stored with playerId -1. This lets
    // tests tell an announcement without a player from one with a player.
    void Notify(TEventCode code, TObject* object, const QString& text) override {
        const auto* player = dynamic_cast<TPlayerInfo*>(object);
        events.push_back({code, player ? player->playerid : -1, text});
    }
    // Public so tests can read it and clear it between steps; nothing else trims it.
    std::vector<TEvent> events;

private:
    QString m_name;
};

// One column of a layout as written to the settings. visible, alignment and sorted stay strings
// and are assigned as they are to TColumnData.
struct TColumnEntry {
    int id;
    int position;
    const char* visible;
    const char* text;
    const char* alignment;
    const char* sorted;
};

// Writes the columns as the "user" layout through a fresh TSettings, each with width 90, so the
// next grid built reads them. The columns-changed test writes a second, smaller layout with it.
void WriteLayout(const std::vector<TColumnEntry>& columns) {
    TColumnList layout;
    for (const TColumnEntry& column : columns) {
        auto entry = std::make_unique<TColumnData>();
        entry->id = column.id;
        entry->position = column.position;
        entry->visible = column.visible;
        entry->text = column.text;
        entry->width = 90;
        entry->alignment = column.alignment;
        entry->sorted = column.sorted;
        layout.push_back(std::move(entry));
    }
    TSettings().WriteColumnLayout(layout, "user");
}

using GuiTestHelpers::WhenModal;
using TestFiles::ReadFile;

class PlayerGridSubFormTest : public ::testing::Test {
protected:
    // The store and settings are installed in Glo and the layout is written before the grid is
    // constructed, because the grid reads them while building. Listeners are added only
    // afterwards, so the recorders never see broadcasts made during construction.
    void SetUp() override {
        QString copy;
        ASSERT_NO_FATAL_FAILURE(copy = TestFiles::CopyOfShipped("Demo DB.kiv", "Demo DB.kiv"));
        m_store.OpenDatabaseFile(copy);
        Glo().SetDataStore(&m_store);
        Glo().SetSettings(&m_settings);
        // First name, last name, number (right), city; the position column hidden.
        // Column 0 carries "-1", read as descending: the start-up click makes it ascending.
        WriteLayout({{pfNameLast, 1, "1", "Last", "left", "0"},
                     {pfNameFirst, 0, "1", "First", "left", "-1"},
                     {pfPlayerNumber, 2, "1", "Nr", "right", "0"},
                     {pfAddressCity, 3, "1", "City", "center", "0"},
                     {pfPlayerPosition, 100, "0", "Position", "left", "0"}});
        // A snapshot of the layout file taken before the grid exists. It is compared later to show
        // that building the grid writes nothing.
        m_layoutBefore = ReadFile(TSettings::LayoutFile("user"));
        WireDialogs();
        m_grid = std::make_unique<TPlayerGridSubForm>(Context(), m_actions.get());
        m_grid->resize(600, 400);
        m_grid->show();
        // The grid is registered before the management-view recorder, which is the order the
        // evBuildGrid check in the selection test depends on.
        ManagmentViewEventHandler().AddListener(m_grid.get());
        ManagmentViewEventHandler().AddListener(&m_mv);
        MainEventHandler().AddListener(&m_main);
    }
    // Listeners are cleared before the grid is destroyed, so no dispatcher keeps a pointer to it.
    // Glo's store and settings are reset because they point at members of this fixture.
    void TearDown() override {
        ManagmentViewEventHandler().Clear();
        MainEventHandler().Clear();
        // The grid was given m_actions.get(), so the grid is destroyed first.
        m_grid.reset();
        m_actions.reset();
        Glo().SetDataStore(nullptr);
        Glo().SetSettings(nullptr);
    }

    // The print preview, the text export and a person input form answered by
    // m_personInput.
    void WireDialogs() {
        m_dialogs.ShowTextFileExport = ShowTextFileExport;
        m_dialogs.ShowPrintPreview = ShowPrintPreview;
        // Every person form here is opened for an existing player, not from a team, hence teamId
        // -1. Without m_personInput the form answers 0, which the modify test uses as a cancel.
        m_dialogs.ShowPersonInput = [this](int playerId, int teamId, QWidget*) {
            EXPECT_EQ(teamId, -1);
            return m_personInput ? m_personInput(playerId) : 0;
        };
        // Records each history request and answers 0.
        m_dialogs.ShowHistory = [this](int subject, int id, const QString& title, QWidget*) {
            m_histories << QStringList{QString::number(subject), QString::number(id), title};
            return 0;
        };
        // Created only after every hook above is set.
        m_actions = std::make_unique<TCommonActionsDataModule>(m_dialogs);
    }
    // This test's store, column settings and dialogs.
    TContext Context() {
        // Combines the fixture's store, catalogue, builder, settings and dialogs with the
        // process-wide registry, progress and dispatchers. A second grid built from it therefore
        // shares the first one's store and layout file.
        return TContext{Glo().Registry(),
                        m_store,
                        m_catalogue,
                        m_builder,
                        Glo().Progress(),
                        m_settings,
                        MainEventHandler(),
                        ManagmentViewEventHandler(),
                        StatisticsViewEventHandler(),
                        m_dialogs};
    }

    // Reads one field of every displayed player in display order. The player number is formatted
    // from its int field; other fields go through FieldValue.
    QStringList Column(int field) const {
        QStringList texts;
        for (const TPlayerInfo* player : m_grid->DisplayedPlayers())
            texts << (field == pfPlayerNumber ? QString::number(player->player_number)
                                              : player->FieldValue(field).toString());
        return texts;
    }
    // Clicks 5 pixels right of the section's current viewport position, so the click follows a
    // column wherever it has been moved.
    void ClickHeader(int column) {
        QHeaderView* header = m_grid->Grid()->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
    }
    // Moves the current index to column 0 of a row without a mouse click; the selection test shows
    // that this change alone makes the grid announce the player.
    void SelectRow(int row) { m_grid->Grid()->setCurrentIndex(m_grid->Model()->index(row, 0)); }
    // Builds the expected order with the same collator the grid uses and a stable sort. Comparing
    // a column with it proves the column is sorted without hard-coding the demo data's order.
    static QStringList CollatorSorted(QStringList texts) {
        const QCollator collator = TTextOrder::Collator();
        std::stable_sort(texts.begin(), texts.end(), [&](const QString& a, const QString& b) {
            return collator.compare(a, b) < 0;
        });
        return texts;
    }

    // Declared first, so it outlives every member that refers to it, m_catalogue included.
    TDataBaseDataModule m_store;
    TFileCatalogue m_catalogue{m_store};
    TBuildClass m_builder;
    TSettings m_settings;
    TDialogs m_dialogs;
    QByteArray m_layoutBefore;
    std::unique_ptr<TCommonActionsDataModule> m_actions;
    // Answers the person form with the player id it was opened for; tests set it before triggering
    // modify.
    std::function<int(int playerId)> m_personInput;
    QList<QStringList> m_histories; // subject, id and title of each history shown
    // Records each message box shown and answers it with the answer last set; one Answer call
    // covers several boxes.
    TMessageRecorder m_messages;
    // Held by pointer so a test can destroy it early, as the restart test does.
    std::unique_ptr<TPlayerGridSubForm> m_grid;
    TRecorder m_mv{"recorder MV"};
    TRecorder m_main{"recorder M"};
};

} // namespace

TEST_F(PlayerGridSubFormTest, StartsWithEveryPlayerInTheLayoutsColumnsSortedAscending) {
    // The demo database holds 40 players, and no filter is set at start.
    EXPECT_EQ(m_grid->DisplayedPlayers().size(), 40u);
    const QHeaderView* header = m_grid->Grid()->header();
    const TPlayerGridModel* model = m_grid->Model();
    ASSERT_EQ(model->columnCount(), 5);
    // Columns appear by their layout positions, not by the order they were written: First, at
    // position 0, comes before Last.
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "First");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Last");
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), "Position");
    EXPECT_TRUE(header->isSectionHidden(4));
    // The width WriteLayout gave every column reaches the header.
    EXPECT_EQ(header->sectionSize(0), 90);
    // The Nr column's "right" alignment reaches the model's alignment role.
    EXPECT_EQ(model->data(model->index(0, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);

    EXPECT_EQ(model->SortColumn(), 0);
    EXPECT_EQ(model->SortOrder(), Qt::AscendingOrder);
    // The header's sort indicator is on the same column the rows are sorted by.
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    const QStringList names = Column(pfNameFirst);
    EXPECT_EQ(names, CollatorSorted(names));
    // Fixed pairs check that the collator really orders names alphabetically, not only that the
    // column matches itself.
    EXPECT_LT(names.indexOf("Adam"), names.indexOf("Albin"));
    EXPECT_LT(names.indexOf("Lars"), names.indexOf("Linus"));
    // Building the grid saves nothing.
    EXPECT_EQ(ReadFile(TSettings::LayoutFile("user")), m_layoutBefore);
    // Cells are the players' texts.
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), names.first());
    // With rows listed, delete and modify are enabled; the filter test shows delete turning off
    // when no row is listed.
    EXPECT_TRUE(m_grid->DeletePlayerAction()->isEnabled());
    EXPECT_TRUE(m_grid->ModifyPlayerMenuItem()->isEnabled());
}

TEST_F(PlayerGridSubFormTest, HeaderClicksSortBothWaysAndSaveTheLayout) {
    // Column 0 starts ascending, so the first click makes it descending.
    ClickHeader(0);
    EXPECT_EQ(m_grid->Model()->SortOrder(), Qt::DescendingOrder);
    QStringList names = Column(pfNameFirst);
    QStringList expected = CollatorSorted(names);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);

    ClickHeader(2); // another column: ascending, by number
    EXPECT_EQ(m_grid->Model()->SortColumn(), 2);
    EXPECT_EQ(m_grid->Model()->SortOrder(), Qt::AscendingOrder);
    QStringList numbers = Column(pfPlayerNumber);
    EXPECT_EQ(numbers.first(), "1");
    EXPECT_EQ(numbers.last(), "88");
    // The sorted column's cells return this colour as their background.
    EXPECT_EQ(m_grid->Model()->data(m_grid->Model()->index(0, 2), Qt::BackgroundRole),
              QVariant(QColor(247, 249, 247)));

    ClickHeader(2); // same column again: descending
    EXPECT_EQ(Column(pfPlayerNumber).first(), "88");
    // Each header click saves the layout. Latin-1 is enough to read the ASCII attributes checked
    // here.
    const QString saved = QString::fromLatin1(ReadFile(TSettings::LayoutFile("user")));
    // Entries are matched by the numeric field id stored in the file. Nr is now saved with sorted
    // 1 and First is back to 0, so only the current sort column is marked.
    EXPECT_TRUE(saved.contains("id=\"53\" position=\"2\" visible=\"1\" text=\"Nr\" width=\"90\" "
                               "alignment=\"right\" sorted=\"1\""))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains("id=\"11\" position=\"0\" visible=\"1\" text=\"First\" "
                               "width=\"90\" alignment=\"left\" sorted=\"0\""));
    // The hidden Position column keeps its position and visibility through the save.
    EXPECT_TRUE(saved.contains("id=\"52\" position=\"100\" visible=\"0\""));
}

TEST_F(PlayerGridSubFormTest, SortDirectionOfTheFirstColumnSurvivesARestart) {
    ClickHeader(0); // descending, saved
    const QStringList before = Column(pfNameFirst);
    m_grid.reset();
    // This second grid reads the layout file that the click just wrote.
    TPlayerGridSubForm restarted(Context()); // the same settings
    EXPECT_EQ(restarted.Model()->SortColumn(), 0);
    EXPECT_EQ(restarted.Model()->SortOrder(), Qt::DescendingOrder);
    QStringList after;
    for (const TPlayerInfo* player : restarted.DisplayedPlayers())
        after << player->name_first;
    // The restarted grid ends up descending in the same row order. So the saved direction survives
    // the start-up handling that turned "-1" into ascending.
    EXPECT_EQ(after, before);
}

TEST_F(PlayerGridSubFormTest, DraggedColumnIsSavedWithItsNewPosition) {
    // moveSection changes the visual order only; the model column of First stays 0.
    m_grid->Grid()->header()->moveSection(0, 3); // First goes behind City
    const QString saved = QString::fromLatin1(ReadFile(TSettings::LayoutFile("user")));
    EXPECT_TRUE(saved.contains("id=\"11\" position=\"3\"")) << saved.toStdString();
    // With First moved to the end, the columns that were at positions 1 and 3 move to 0 and 2.
    EXPECT_TRUE(saved.contains("id=\"13\" position=\"0\""));
    EXPECT_TRUE(saved.contains("id=\"24\" position=\"2\""));
    // The grid's own copy follows the file.
    EXPECT_EQ(m_grid->Columns()[0]->position, 3);
}

TEST_F(PlayerGridSubFormTest, DraggedWidthIsSavedOnceTheDraggingStopsButFittedWidthsAreNot) {
    QHeaderView* header = m_grid->Grid()->header();
    const QString file = TSettings::LayoutFile("user");
    // With the file removed, any save shows up as the file reappearing.
    QFile::remove(file);

    header->resizeSection(0, 177);
    header->resizeSection(0, 181); // still dragging: one save at the end
    // No save right after the resizes: the write waits until resizing stops.
    EXPECT_FALSE(QFile::exists(file));
    // QTRY_VERIFY keeps running the event loop until the delayed save fires or the timeout passes.
    QTRY_VERIFY(QFile::exists(file));
    // Only the last of the two widths is kept.
    EXPECT_EQ(m_grid->Columns()[0]->width, 181);
    EXPECT_TRUE(QString::fromLatin1(ReadFile(file)).contains("width=\"181\""));

    QFile::remove(file);
    QAction* adjust = m_grid->findChild<QAction*>("AdjustColumnsAction");
    ASSERT_NE(adjust, nullptr);
    // Fitting the widths also resizes sections. Waiting 600 ms gives any save those resizes
    // scheduled time to fire, so the missing file shows none was.
    adjust->trigger();
    QTest::qWait(600);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(PlayerGridSubFormTest, FilterEventsRestrictTeamsLettersAndFieldsKeepingTheSortOrder) {
    ClickHeader(0); // descending first names
    TTeamInfo team;
    team.teamid = 3;
    // Team 3 holds five players, listed in the descending first-name order set above.
    ManagmentViewEventHandler().Broadcast(evTeamSelected, &team);
    EXPECT_EQ(Column(pfNameFirst), QStringList({"William", "Noah", "Hampus", "Elias", "Adam"}));

    TFilterButton letter("A");
    letter.setText("W"); // the letter the quick filter used to lack
    // The letter narrows the team further, applied to the current filter field.
    ManagmentViewEventHandler().Broadcast(evLetterFilter, &letter);
    EXPECT_EQ(Column(pfNameFirst), QStringList({"William"}));

    // The field changes to last name while the team and letter stay, and the filter is applied
    // again.
    ManagmentViewEventHandler().Broadcast(evSortFieldChanged, nullptr, QString::number(pfNameLast));
    EXPECT_EQ(m_grid->Filter().Field, int(pfNameLast));
    EXPECT_EQ(Column(pfNameFirst), QStringList({"Elias"})); // Wikström

    // A lower-case letter that matches no one in the team empties the list, and delete turns off
    // with no row to act on.
    letter.setText("q");
    ManagmentViewEventHandler().Broadcast(evLetterFilter, &letter);
    EXPECT_TRUE(m_grid->DisplayedPlayers().empty());
    EXPECT_FALSE(m_grid->DeletePlayerAction()->isEnabled());

    // Show All lifts the letter only; the team stays.
    m_grid->ShowAllMenuItem()->trigger();
    EXPECT_EQ(Column(pfNameFirst).size(), 5);
    EXPECT_TRUE(m_grid->DeletePlayerAction()->isEnabled());

    // A group selection replaces the single team with teams 4 and 5, 11 players between them,
    // still listed in descending first-name order.
    TStringList group({"4", "5"});
    ManagmentViewEventHandler().Broadcast(evTeamGroupSelected, &group);
    EXPECT_EQ(m_grid->DisplayedPlayers().size(), 11u);
    for (const TPlayerInfo* player : m_grid->DisplayedPlayers())
        EXPECT_TRUE(player->default_teamid == 4 || player->default_teamid == 5);
    const QStringList names = Column(pfNameFirst);
    QStringList expected = CollatorSorted(names);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);

    // An object of another kind changes nothing.
    ManagmentViewEventHandler().Broadcast(evTeamSelected, &group);
    EXPECT_EQ(m_grid->DisplayedPlayers().size(), 11u);
}

TEST_F(PlayerGridSubFormTest, SelectingARowTellsTheHeaderAndTheInformationPane) {
    SelectRow(2);
    const TPlayerInfo* player = m_grid->DisplayedPlayers()[2];
    // The main dispatcher gets one evPlayerSelected whose text is the full name.
    ASSERT_EQ(m_main.events.size(), 1u);
    EXPECT_EQ(m_main.events[0].code, evPlayerSelected);
    EXPECT_EQ(m_main.events[0].text, player->FullName());
    // The management view gets evPlayerSelected and then evSubHeaderText, both carrying the player
    // object.
    ASSERT_EQ(m_mv.events.size(), 2u);
    EXPECT_EQ(m_mv.events[0].code, evPlayerSelected);
    EXPECT_EQ(m_mv.events[0].playerId, player->playerid);
    EXPECT_EQ(m_mv.events[1].code, evSubHeaderText);
    EXPECT_EQ(m_mv.events[1].playerId, player->playerid);

    m_mv.events.clear();
    // Rebuilding the grid moves the current row to the first row and announces that player.
    ManagmentViewEventHandler().Broadcast(evBuildGrid);
    // The grid answers before the recorder sees the event itself.
    ASSERT_EQ(m_mv.events.size(), 2u);
    EXPECT_EQ(m_mv.events[0].code, evPlayerSelected);
    EXPECT_EQ(m_mv.events[0].playerId, m_grid->DisplayedPlayers()[0]->playerid);
    EXPECT_EQ(m_mv.events[1].code, evBuildGrid);
}

TEST_F(PlayerGridSubFormTest, IncrementalSearchFocusesTheMatchingRow) {
    m_grid->Grid()->setFocus();
    // With the grid focused, typed letters move the current row to a player whose first name
    // starts with them.
    QTest::keyClicks(m_grid->Grid(), "Pat");
    const QModelIndex current = m_grid->Grid()->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(m_grid->Model()->Player(current.row())->name_first, "Patrik");
}

TEST_F(PlayerGridSubFormTest, DeleteRemovesTheFocusedPlayerAtOnceAndReloads) {
    TTeamInfo team;
    team.teamid = 6; // Bo and Lars
    ManagmentViewEventHandler().Broadcast(evTeamSelected, &team);
    ASSERT_EQ(Column(pfNameFirst), QStringList({"Bo", "Lars"}));
    SelectRow(0);
    // Drops the selection announcements, so only events caused by the delete are counted.
    m_mv.events.clear();

    // The question comes first; No, and Enter (No is the default), keep everything.
    m_messages.Answer(QMessageBox::No);
    // Two triggers, both answered No. The first message is checked for its text and buttons, the
    // second for its default button.
    m_grid->DeletePlayerAction()->trigger();
    m_grid->DeletePlayerAction()->trigger();
    ASSERT_EQ(m_messages.shown.size(), 2u);
    EXPECT_EQ(m_messages.shown[0].text,
              "Do you really want to delete the player '" + m_grid->DisplayedPlayers()[0]->name_first +
                  " " + m_grid->DisplayedPlayers()[0]->name_last +
                  "'? You can bring it back from Edit > Recently Deleted.");
    EXPECT_EQ(m_messages.shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(m_messages.shown[1].defaultButton, QMessageBox::No);
    // 39 is the id of the selected first row's player.
    EXPECT_TRUE(m_store.PlayerExists(39));
    EXPECT_TRUE(m_mv.events.empty());

    m_messages.Answer(QMessageBox::Yes);
    m_grid->DeletePlayerAction()->trigger();
    EXPECT_FALSE(m_store.PlayerExists(39));
    EXPECT_EQ(Column(pfNameFirst), QStringList({"Lars"}));
    // evPlayerDeleted comes first, then evPlayerSelected without a player, and last the
    // announcement of the new current row.
    ASSERT_GE(m_mv.events.size(), 2u);
    EXPECT_EQ(m_mv.events[0].code, evPlayerDeleted);
    EXPECT_EQ(m_mv.events[1].code, evPlayerSelected);
    EXPECT_EQ(m_mv.events[1].playerId, -1);
    // The first remaining row has the focus (and is announced).
    EXPECT_EQ(m_grid->Grid()->currentIndex().row(), 0);
    EXPECT_EQ(m_mv.events.back().playerId, 40);

    // Del on the last row empties the grid and disables the items.
    m_messages.Answer(QMessageBox::Yes);
    // The window must be active for the Delete key shortcut to reach the grid.
    QApplication::setActiveWindow(m_grid.get());
    QTest::keyClick(m_grid->Grid(), Qt::Key_Delete);
    EXPECT_FALSE(m_store.PlayerExists(40));
    EXPECT_TRUE(m_grid->DisplayedPlayers().empty());
    EXPECT_FALSE(m_grid->DeletePlayerAction()->isEnabled());
    // 38 of the original 40 remain: both of team 6's players are gone.
    EXPECT_EQ(m_store.CountPlayers(), 38);

    // Nothing focused: nothing happens.
    m_grid->DeletePlayerAction()->trigger();
    EXPECT_EQ(m_store.CountPlayers(), 38);
}

// History, Export Member Data and Erase Member work on the focused player.
TEST_F(PlayerGridSubFormTest, TheMemberCommandsWorkOnTheFocusedPlayer) {
    TTeamInfo team;
    team.teamid = 6; // Bo and Lars
    ManagmentViewEventHandler().Broadcast(evTeamSelected, &team);
    ASSERT_EQ(Column(pfNameFirst), QStringList({"Bo", "Lars"}));
    // Row 1 is the second of team 6's two players.
    SelectRow(1);
    // Copied rather than pointed to, so its fields stay readable after the erase reloads the list.
    const TPlayerInfo lars = *m_grid->DisplayedPlayers()[1];

    ASSERT_TRUE(m_grid->HistoryAction()->isEnabled());
    m_grid->HistoryAction()->trigger();
    // History is opened with subject 0, the player's id and the full name as title.
    EXPECT_EQ(m_histories, QList<QStringList>({{"0", QString::number(lars.playerid),
                                                lars.FullName()}}));

    TFileDialogAnswers files;
    const QString chosen = TestEnvironment::NewFolder("member") + "/lars";
    // The export adds .html and .json to the chosen base name.
    files.Answer(chosen);
    m_grid->ExportMemberDataAction()->trigger();
    for (const char* suffix : {".html", ".json"})
        EXPECT_TRUE(ReadFile(chosen + suffix).contains(lars.name_last.toUtf8())) << suffix;

    // The name typed wrong first: nothing is erased, the dialog stays.
    bool refused = false;
    // Runs when the erase dialog opens modally. Typing the first name alone is refused and the
    // dialog stays open; the full name then lets the button erase.
    GuiTestHelpers::WhenModal<TEraseMemberForm>([&](TEraseMemberForm* form) {
        form->NameEdit->setText(lars.name_first);
        form->EraseButtonClick();
        refused = m_store.PlayerExists(lars.playerid) && form->isVisible();
        form->NameEdit->setText(lars.FullName());
        form->EraseButton->click();
    });
    m_mv.events.clear();
    // Opens the erase dialog that the hook above answers.
    m_grid->EraseMemberAction()->trigger();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(m_store.PlayerExists(lars.playerid));
    EXPECT_EQ(Column(pfNameFirst), QStringList({"Bo"}));
    ASSERT_FALSE(m_mv.events.empty());
    // Erasing announces the removal the same way a delete does.
    EXPECT_EQ(m_mv.events[0].code, evPlayerDeleted);
}

TEST_F(PlayerGridSubFormTest, PrintShowsThePageOfTheListedRowsAndRemovesItAfterwards) {
    TTeamInfo team;
    team.teamid = 3;
    ManagmentViewEventHandler().Broadcast(evTeamSelected, &team);
    ClickHeader(2); // by number: Hampus 1, Elias 8, Noah 14, William 18, Adam 27
    const QString page = TPlayerGridPrintPage::FileName();
    QString shown;
    bool existedDuringPreview = false;
    // The page is read while the preview is still open, since the file is gone once the preview
    // closes.
    WhenModal<TPrintPreviewForm>([&](QWidget* modal) {
        auto* preview = qobject_cast<TPrintPreviewForm*>(modal);
        ASSERT_NE(preview, nullptr);
        existedDuringPreview = QFile::exists(preview->FileName());
        shown = QString::fromUtf8(ReadFile(preview->FileName()));
        preview->reject();
    });
    // evPrint writes the page, shows it in a modal preview and removes the file after the preview
    // closes.
    ManagmentViewEventHandler().Broadcast(evPrint);

    EXPECT_TRUE(existedDuringPreview);
    EXPECT_FALSE(QFile::exists(page));
    EXPECT_EQ(shown.count("<tr>"), 6); // the header and five players
    // Each name must come after the one before it, so the rows follow the grid's number order.
    int last = -1;
    for (const char* name :
         {"Hampus Karlsson", "Elias Wikström", "Noah Lundgren", "William Fält", "Adam Bergqvist"}) {
        const int at = shown.indexOf(QString::fromUtf8(name));
        EXPECT_GT(at, last) << name;
        last = at;
    }
    // A player outside team 3 is not printed.
    EXPECT_FALSE(shown.contains("Erik Lindqvist"));
}

TEST_F(PlayerGridSubFormTest, ColumnsChangedRereadsTheLayout) {
    // A two-column layout replaces the five-column one; evColumnsChanged makes the grid read it
    // again.
    WriteLayout(
        {{pfNameNick, 0, "1", "Nick", "left", "0"}, {pfAgeYear, 1, "1", "Born", "right", "0"}});
    ManagmentViewEventHandler().Broadcast(evColumnsChanged);
    ASSERT_EQ(m_grid->Model()->columnCount(), 2);
    EXPECT_EQ(m_grid->Model()->headerData(1, Qt::Horizontal).toString(), "Born");
    // Section 0 is shown, the sort falls back to column 0, and the player list keeps all 40
    // players.
    EXPECT_FALSE(m_grid->Grid()->header()->isSectionHidden(0));
    EXPECT_EQ(m_grid->Model()->SortColumn(), 0);
    EXPECT_EQ(m_grid->DisplayedPlayers().size(), 40u);
}

TEST_F(PlayerGridSubFormTest, ViewItemsFollowTheEventsAndBroadcastTheOtherOne) {
    // Each show event checks its view menu item; the information item stays unchecked because no
    // event named it.
    ManagmentViewEventHandler().Broadcast(evQuickFilterShow);
    ManagmentViewEventHandler().Broadcast(evFolderShow);
    EXPECT_TRUE(m_grid->ViewQuickfilterMenuItem()->isChecked());
    EXPECT_TRUE(m_grid->ViewFolderMenuItem()->isChecked());
    EXPECT_FALSE(m_grid->ViewInformationMenuItem()->isChecked());

    m_mv.events.clear();
    m_grid->ViewQuickfilterMenuItem()->trigger(); // checked: asks to hide
    ASSERT_EQ(m_mv.events.size(), 1u);
    EXPECT_EQ(m_mv.events[0].code, evQuickFilterHide);
    EXPECT_FALSE(m_grid->ViewQuickfilterMenuItem()->isChecked()); // by the event

    m_grid->ViewInformationMenuItem()->trigger(); // unchecked: asks to show
    EXPECT_EQ(m_mv.events.back().code, evInformationShow);
    EXPECT_TRUE(m_grid->ViewInformationMenuItem()->isChecked());

    // The grid tells panes apart by object name, so two bare objects with the panes' names are
    // enough.
    struct TPane : QObject, TObject {
    } mvPane, svPane;
    mvPane.setObjectName("MV_InformationPane");
    svPane.setObjectName("SV_InformationPane");
    // Closing the other view's pane leaves this view's item checked; only MV_InformationPane
    // clears it.
    ManagmentViewEventHandler().Broadcast(evPaneClosed, &svPane);
    EXPECT_TRUE(m_grid->ViewInformationMenuItem()->isChecked());
    ManagmentViewEventHandler().Broadcast(evPaneClosed, &mvPane);
    EXPECT_FALSE(m_grid->ViewInformationMenuItem()->isChecked());
}

TEST_F(PlayerGridSubFormTest, ReloadReadsTheDatabaseAgainKeepingTheSortOrder) {
    // Two clicks on column 1 give descending last names, which must survive the reload.
    ClickHeader(1); // last names ascending
    ClickHeader(1); // descending
    TPlayerInfo player;
    player.name_first = "Zeke";
    player.name_last = "Aaberg";
    player.default_teamid = 1;
    // Added to the store directly; the grid lists the new player only after evReload.
    m_store.AddPlayer(player);
    ManagmentViewEventHandler().Broadcast(evReload);
    const QStringList last = Column(pfNameLast);
    EXPECT_EQ(last.size(), 41);
    EXPECT_EQ(m_grid->Model()->SortColumn(), 1);
    QStringList expected = CollatorSorted(last);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(last, expected);
}

TEST_F(PlayerGridSubFormTest, TextExportWritesTheListedRowsInDisplayOrder) {
    const QString target = TestEnvironment::NewFolder("export") + "/players.txt";
    TFileDialogAnswers files;
    // Answers the file dialog that the browse button opens.
    files.Answer(target);
    TTeamInfo team;
    team.teamid = 3;
    ManagmentViewEventHandler().Broadcast(evTeamSelected, &team);
    ClickHeader(2); // by number
    ClickHeader(2); // descending: Adam 27, William 18, Noah 14, Elias 8, Hampus 1

    // Browse picks up the answered target, and ";" is chosen as the separator before exporting.
    WhenModal<TTextFileExportForm>([](QWidget* modal) {
        auto* form = qobject_cast<TTextFileExportForm*>(modal);
        ASSERT_NE(form, nullptr);
        form->BrowseSpeedButtonClick();
        form->SeperatorComboBox->setCurrentIndex(form->SeperatorComboBox->findText(";"));
        form->ExportButton->click();
    });
    ManagmentViewEventHandler().Broadcast(evTextExport);

    // A header line plus five players; the first name is the third ";"-separated field of each
    // line.
    const QStringList lines = QString::fromUtf8(ReadFile(target)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    QStringList firstNames;
    for (const QString& line : lines.mid(1))
        firstNames << line.section(';', 2, 2);
    EXPECT_EQ(firstNames, QStringList({"Adam", "William", "Noah", "Elias", "Hampus"}));
}

TEST_F(PlayerGridSubFormTest, ModifyRunsTheHookedFormAndAnnouncesTheFreshRecord) {
    QList<int> asked;
    bool confirm = false;
    m_personInput = [&](int playerId) {
        asked << playerId;
        return confirm ? 1 : 0;
    };

    EXPECT_TRUE(m_grid->ModifyPlayerMenuItem()->isEnabled());
    SelectRow(0);
    const int playerId = m_grid->DisplayedPlayers()[0]->playerid;
    // The cache's read count before modify, kept to show that a confirmed form triggers no further
    // read.
    const int readsBefore = m_grid->Cache().Reads();
    m_main.events.clear();
    m_mv.events.clear();

    // Cancelled: nothing reloads or broadcasts.
    m_grid->ModifyPlayerMenuItem()->trigger();
    EXPECT_EQ(asked, QList<int>({playerId}));
    EXPECT_TRUE(m_mv.events.empty());

    confirm = true;
    // The click selects row 0, and the double-click opens the form for it, now answered as
    // confirmed.
    const QRect cell = m_grid->Grid()->visualRect(m_grid->Model()->index(0, 0));
    QTest::mouseClick(m_grid->Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(m_grid->Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(asked, QList<int>({playerId, playerId}));
    // The main dispatcher sees only the selection made by the click.
    ASSERT_EQ(m_main.events.size(), 1u);
    EXPECT_EQ(m_main.events[0].code, evPlayerSelected);
    EXPECT_EQ(m_main.events[0].text, "Adam Bergqvist");
    // One event carries the fresh record to the view; the grid reads nothing for it.
    ASSERT_EQ(m_mv.events.size(), 1u);
    EXPECT_EQ(m_mv.events[0].code, evPlayerModified);
    EXPECT_EQ(m_mv.events[0].playerId, playerId);
    EXPECT_EQ(m_grid->Cache().Reads(), readsBefore);
}

namespace {

// Enter opens the focused player as a double click does; Shift+F10 and the Menu key open
// the context menu.
TEST_F(PlayerGridSubFormTest, KeyboardOpensThePlayerAndTheContextMenu) {
    QList<int> asked;
    m_personInput = [&](int playerId) {
        asked << playerId;
        return 0;
    };
    QApplication::setActiveWindow(m_grid.get());
    m_grid->Grid()->setFocus();
    SelectRow(1);
    const int second = m_grid->DisplayedPlayers()[1]->playerid;
    // Return and keypad Enter each open the form for the current row.
    QTest::keyClick(m_grid->Grid(), Qt::Key_Return);
    QTest::keyClick(m_grid->Grid(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(asked, QList<int>({second, second}));

    // Each key must open the popup menu, which is closed again before the next key. The form hook
    // is not reached, so the count stays 2.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
        ASSERT_FALSE(m_grid->PopupMenu()->isVisible());
        QTest::keyClick(m_grid->Grid(), key, modifiers);
        EXPECT_TRUE(m_grid->PopupMenu()->isVisible()) << key;
        m_grid->PopupMenu()->close();
    }
    EXPECT_EQ(asked.size(), 2);
}

// Another official (a second store on the same file) changes or deletes the player the
// grid shows before its delete.
TEST_F(PlayerGridSubFormTest, DeleteOfAPlayerChangedOrDeletedMeanwhileAsksFirst) {
    // A second store on the same database file, with its own editor name, changes and deletes
    // players behind the grid's back.
    TDataBaseDataModule other;
    other.OpenDatabaseFile(m_store.DatabaseFile());
    other.SetEditorName("bob");
    TTeamInfo team;
    team.teamid = 6; // Bo (39) and Lars (40)
    ManagmentViewEventHandler().Broadcast(evTeamSelected, &team);
    ASSERT_EQ(Column(pfNameFirst), QStringList({"Bo", "Lars"}));
    SelectRow(0);

    TPlayerInfo bo;
    other.GetPlayer(39, bo);
    int city = -1, country = -1;
    // The stored city and country ids are written into the address fields as text before the
    // update.
    other.GetPlayerAddressIds(39, city, country);
    bo.address_city = QString::number(city);
    bo.address_country = QString::number(country);
    bo.name_nick = "Bobo";
    other.UpdatePlayer(39, bo);

    QString message;
    // Sets up a hook for the next conflict dialog: it records the dialog's message and clicks the
    // button given as a pointer to member.
    auto answer = [&](QPushButton* TConflictDialog::*button) {
        WhenModal<TConflictDialog>([&message, button](TConflictDialog* dialog) {
            message = dialog->MessageLabel->text();
            (dialog->*button)->click();
        });
    };
    m_messages.Answer(QMessageBox::Yes);
    answer(&TConflictDialog::CancelButton);
    // The message names the other editor, and Cancel keeps the player.
    m_grid->DeletePlayerAction()->trigger();
    EXPECT_TRUE(message.contains(" was changed by bob at ")) << message.toStdString();
    EXPECT_TRUE(m_store.PlayerExists(39));

    m_messages.Answer(QMessageBox::Yes);
    // KeepButton lets the delete go ahead despite the other editor's change.
    answer(&TConflictDialog::KeepButton);
    m_grid->DeletePlayerAction()->trigger();
    EXPECT_FALSE(m_store.PlayerExists(39));
    ASSERT_EQ(Column(pfNameFirst), QStringList({"Lars"}));

    // Lars is deleted by the other first: the grid says so and lets him go.
    other.DeletePlayer(40);
    SelectRow(0);
    m_messages.Answer(QMessageBox::Yes);
    answer(&TConflictDialog::CancelButton);
    // A player already deleted elsewhere is reported, and the grid drops the player from its list.
    m_grid->DeletePlayerAction()->trigger();
    EXPECT_TRUE(message.contains("was deleted by someone else")) << message.toStdString();
    EXPECT_TRUE(m_grid->DisplayedPlayers().empty());
    // Every hook set up was used, so no dialog went unanswered.
    EXPECT_EQ(GuiTestHelpers::PendingModalWaits(), 0);
}

} // namespace

// With 20,000 players more in the grid, Export To CSV and Export To Textfile write with a
// progress window that shows itself after half a second; its Cancel stops the writing and
// the file chosen stays as it was. Uncancelled, the CSV file holds every listed player.
TEST_F(PlayerGridSubFormTest, CancelOfAnExportOfManyPlayersKeepsTheOldFile) {
    // 20,000 extra players make the export long enough for the progress dialog to appear.
    TestFiles::AddManyPlayers(m_store.DatabaseFile(), 20000, 0);
    ManagmentViewEventHandler().Broadcast(evReload);
    ASSERT_EQ(m_grid->DisplayedPlayers().size(), 20040u);
    const QString folder = TestEnvironment::NewFolder("export");
    const QByteArray old = "the export of last week";
    TFileDialogAnswers files;
    // The old content is written to the target first, then the export is cancelled through the
    // progress dialog named ExportProgress.
    for (const QString name : {"players.csv", "players.txt"}) {
        const QString target = TestFiles::WriteFile(folder + "/" + name, old);
        files.Answer(target);
        GuiTestHelpers::TProgressCanceller cancel("ExportProgress");
        if (name.endsWith(".csv")) {
            m_grid->ExportCsvAction()->trigger();
        } else {
            WhenModal<TTextFileExportForm>([](TTextFileExportForm* form) {
                form->BrowseSpeedButtonClick();
                form->ExportButton->click();
            });
            m_grid->ExportTextFileAction()->trigger();
        }
        EXPECT_TRUE(cancel.Pressed()) << name.toStdString();
        // The progress dialog waits 500 ms before it appears.
        EXPECT_EQ(cancel.MinimumDuration(), 500);
        EXPECT_EQ(ReadFile(target), old) << name.toStdString();
        // Hidden files are counted too, and the only files are the ones this loop wrote. So the
        // cancelled write leaves no extra file behind: one file after the CSV pass, two after the
        // text pass.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), name.endsWith(".csv") ? 1 : 2);
    }
    // Cancelling shows no message box.
    EXPECT_TRUE(m_messages.shown.empty());

    files.Answer(folder + "/players.csv");
    m_grid->ExportCsvAction()->trigger();
    // The header plus one line for each of the 20,040 players, each line ending in CRLF.
    EXPECT_EQ(ReadFile(folder + "/players.csv").count("\r\n"), 20041);
}
