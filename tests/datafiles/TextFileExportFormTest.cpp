/*
 * Tests the text file export dialog: its starting labels, buttons and separator choices, that only
 * the save dialog fills the file name, and what ShowTextFileExport writes and returns. The tests
 * expect 1 after Export and 2 after Cancel or reject. TSaveDialogAnswer installs a TFileDialogs
 * hook that answers every file request during its lifetime and counts the calls. WhenShown queues
 * a zero-delay timer, so its action runs inside the modal dialog's event loop. For that reason
 * each test queues WhenShown before calling ShowTextFileExport, which blocks until the dialog
 * closes.
 */
#include "datafiles/TextFileExportForm.h"
#include "shell/FileDialogs.h"

#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the save dialog with a fixed name for the life of the test.
class TSaveDialogAnswer {
public:
    explicit TSaveDialogAnswer(const QString& answer) {
        // The hook captures this, so Calls counts on this object, and each request is checked to
        // be a save with suffix "txt". Every request gets the same answer, and an empty answer
        // plays a cancelled dialog in these tests.
        TFileDialogs::SetHook([this, answer](const TFileDialogs::TRequest& request) {
            ++Calls;
            EXPECT_TRUE(request.save);
            EXPECT_EQ(request.defaultSuffix, "txt");
            return answer;
        });
    }
    // Setting an empty hook on destruction lets the nested scopes in
    // OnlyTheBrowseButtonFillsTheFileName install one answer after another without overlap.
    ~TSaveDialogAnswer() { TFileDialogs::SetHook({}); }
    int Calls = 0;
};

// Runs the action on the modal dialog once it is shown.
void WhenShown(const std::function<void(TTextFileExportForm&)>& action) {
    // A zero-delay shot fires on the next event loop pass, which is the modal loop started by the
    // following ShowTextFileExport call, so activeModalWidget is the form by then. The ASSERT_NE
    // only leaves the lambda.
    QTimer::singleShot(0, [action] {
        auto* form = qobject_cast<TTextFileExportForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        action(*form);
    });
}

// Only first names are set; the second player's row is the one the export test expects to contain
// "Bo".
TPlayerList TwoPlayers() {
    TPlayerList players;
    for (const char* name : {"Anna", "Bo"}) {
        auto player = std::make_unique<TPlayerInfo>();
        player->name_first = name;
        players.push_back(std::move(player));
    }
    return players;
}

QString ReadText(const QString& file) {
    return QString::fromUtf8(TestFiles::ReadFile(file));
}

} // namespace

TEST(TextFileExportForm, StartsEmptyWithExportDisabled) {
    TTextFileExportForm form;
    EXPECT_EQ(form.windowTitle(), "Export To Textfile");
    EXPECT_EQ(form.HeaderLabel->text(), "Export to textfile");
    EXPECT_EQ(form.SubHeaderLabel->text(),
              "Select location and options for the data that should be exported.");
    QStringList labels;
    for (const QLabel* label : form.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("Export to Textfile:"));
    EXPECT_TRUE(labels.contains("Seperator:"));
    EXPECT_TRUE(form.FileNameEdit->isReadOnly());
    EXPECT_EQ(form.FileNameEdit->text(), "");
    EXPECT_FALSE(form.ExportButton->isEnabled());
    EXPECT_TRUE(form.ExportButton->isDefault());
    EXPECT_EQ(form.ExportButton->text(), "Export");
    EXPECT_EQ(form.CancelButton->text(), "Cancel");
    // Index 0 shows "<TAB>" as text, but Separator() gives a real tab character for it.
    ASSERT_EQ(form.SeperatorComboBox->count(), 3);
    EXPECT_EQ(form.SeperatorComboBox->itemText(0), "<TAB>");
    EXPECT_EQ(form.SeperatorComboBox->itemText(1), ";");
    EXPECT_EQ(form.SeperatorComboBox->itemText(2), QString(QChar(0xA4)));
    EXPECT_EQ(form.SeperatorComboBox->currentIndex(), 0);
    EXPECT_EQ(form.Separator(), "\t");
}

TEST(TextFileExportForm, OnlyTheBrowseButtonFillsTheFileName) {
    TTextFileExportForm form;
    form.show();
    // Typing is ignored because the edit is read-only, so the name can only come from the browse
    // button.
    QTest::keyClicks(form.FileNameEdit, "typed.txt");
    EXPECT_EQ(form.FileNameEdit->text(), "");
    {
        // An empty answer is asked for once and leaves Export disabled, since no file has been
        // chosen yet.
        TSaveDialogAnswer cancelled("");
        QTest::mouseClick(form.BrowseSpeedButton, Qt::LeftButton);
        EXPECT_EQ(cancelled.Calls, 1);
        EXPECT_FALSE(form.ExportButton->isEnabled());
    }
    {
        TSaveDialogAnswer chosen("/tmp/players.txt");
        QTest::mouseClick(form.BrowseSpeedButton, Qt::LeftButton);
        EXPECT_EQ(form.FileName(), "/tmp/players.txt");
        EXPECT_TRUE(form.ExportButton->isEnabled());
    }
    TSaveDialogAnswer cancelledLater("");
    // Calling the slot directly takes the same path as the click, and a cancel here leaves the
    // earlier name and the enabled Export button as they were.
    form.BrowseSpeedButtonClick();
    EXPECT_EQ(form.FileName(), "/tmp/players.txt"); // a cancel keeps the earlier choice
    EXPECT_TRUE(form.ExportButton->isEnabled());
}

TEST(TextFileExportForm, ExportWritesWithTheChosenSeparator) {
    const QString file = TestEnvironment::NewFolder("form") + "/players.txt";
    TSaveDialogAnswer chosen(file);
    const TPlayerList players = TwoPlayers();
    // Inside the modal dialog: browse takes the hooked file name, index 2 picks the third
    // separator, and Export closes the dialog with 1.
    WhenShown([](TTextFileExportForm& form) {
        QTest::mouseClick(form.BrowseSpeedButton, Qt::LeftButton);
        form.SeperatorComboBox->setCurrentIndex(2);
        QTest::mouseClick(form.ExportButton, Qt::LeftButton);
    });
    EXPECT_EQ(ShowTextFileExport(&players), 1);
    // Each line ends in "\r\n", so the header, two player rows and the empty piece after the last
    // terminator make 4 parts.
    const QStringList lines = ReadText(file).split("\r\n");
    ASSERT_EQ(lines.size(), 4);
    // The header keeps ";" whatever separator is chosen, while a player row splits on the chosen
    // separator into 14 fields, that is 13 separators.
    EXPECT_EQ(lines[0], "#;Position;Name;Address;Phone;Email;Cellular");
    EXPECT_EQ(lines[1].split(QChar(0xA4)).size(), 14);
    EXPECT_TRUE(lines[2].contains("Bo"));
}

TEST(TextFileExportForm, CancelOrAnEmptyListWritesNothing) {
    const QString folder = TestEnvironment::NewFolder("form");
    {
        TSaveDialogAnswer chosen(folder + "/cancelled.txt");
        const TPlayerList players = TwoPlayers();
        WhenShown([](TTextFileExportForm& form) {
            QTest::mouseClick(form.BrowseSpeedButton, Qt::LeftButton);
            QTest::mouseClick(form.CancelButton, Qt::LeftButton);
        });
        // Cancel returns 2 and creates no file even though a name was chosen.
        EXPECT_EQ(ShowTextFileExport(&players), 2);
        EXPECT_FALSE(QFile::exists(folder + "/cancelled.txt"));
    }
    {
        TSaveDialogAnswer chosen(folder + "/empty.txt");
        const TPlayerList none;
        WhenShown([](TTextFileExportForm& form) {
            QTest::mouseClick(form.BrowseSpeedButton, Qt::LeftButton);
            QTest::mouseClick(form.ExportButton, Qt::LeftButton);
        });
        // With no players Export still returns 1, but no file is written.
        EXPECT_EQ(ShowTextFileExport(&none), 1);
        EXPECT_FALSE(QFile::exists(folder + "/empty.txt"));
    }
}

TEST(TextFileExportForm, EnterDoesNothingBeforeAFileIsChosen) {
    const TPlayerList players = TwoPlayers();
    WhenShown([](TTextFileExportForm& form) {
        // Export is the default button but still disabled, so Return leaves the form open; reject
        // then ends it with 2.
        QTest::keyClick(&form, Qt::Key_Return);
        EXPECT_TRUE(form.isVisible());
        form.reject();
    });
    EXPECT_EQ(ShowTextFileExport(&players), 2);
}
