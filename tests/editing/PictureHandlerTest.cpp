/*
 * Tests TPictureHandler's size, name and code helpers directly, and tests the picture import
 * through TPictureForm against the fixture's database and picture folder. The static helpers are
 * checked with tables of inputs. The import tests drive the modal form, then read back the
 * previews on disk, the player's picture rows and the stored picture bytes. The failure cases
 * check that a refused or broken import leaves the picture folder absent or empty and the tables
 * without rows.
 */
#include "editing/PictureHandler.h"
#include "EditingFixture.h"
#include "editing/PictureForm.h"

#include "support/GuiTestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <sys/stat.h>

// A size is scaled so that its longer side equals the box, unless it already fits. For example,
// 1600x1200 in 161 gives a height of 1200*161/1600 = 120.75, rounded to 121; in 111 it gives
// 83.25, rounded to 83. Exact halves go to the even neighbour (1.5 and 2.5 both give 2, 3.5 gives
// 4), and a side never rounds down to 0.
TEST(PictureHandlerTest, FitsTheBoxWithoutEnlargingAndRoundsHalvesToEven) {
    const struct {
        QSize size;
        int box;
        QSize expected;
    } cases[] = {
        {{1600, 1200}, 161, {161, 121}}, {{1600, 1200}, 111, {111, 83}},
        {{100, 50}, 161, {100, 50}},     {{100, 50}, 111, {100, 50}},
        {{161, 161}, 161, {161, 161}},   {{161, 161}, 111, {111, 111}},
        {{1200, 1600}, 161, {121, 161}}, {{322, 3}, 161, {161, 2}}, // 1.5 -> 2
        {{322, 5}, 161, {161, 2}},                                  // 2.5 -> 2
        {{322, 7}, 161, {161, 4}},                                  // 3.5 -> 4
        {{5000, 1}, 111, {111, 1}},                                 // never 0 high
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPictureHandler::FitSize(c.size, c.box), c.expected)
            << c.size.width() << "x" << c.size.height() << " in " << c.box;
}

// Kind 2 gives P, 0 gives C and 1 gives T, while any other kind, a negative one included, gives U.
// The id is zero-padded to nine digits, and a ten-digit id is written in full rather than cut.
TEST(PictureHandlerTest, OwnerCodes) {
    const struct {
        int kind;
        int id;
        const char* code;
    } cases[] = {{2, 5, "P000000005"},          {0, 1, "C000000001"},  {1, 12, "T000000012"},
                 {7, 3, "U000000003"},          {-1, 3, "U000000003"}, {2, 123456789, "P123456789"},
                 {2, 1234567890, "P1234567890"}};
    for (const auto& c : cases)
        EXPECT_EQ(TPictureHandler::OwnerCode(c.kind, c.id), c.code) << c.kind << "/" << c.id;
}

// A free name is returned as it is. A taken one gets _(1), _(2) and so on before the extension,
// counting past the names already on disk. The last case shows a doubled extension, in either
// letter case, collapsing to one lower-case .jpg.
TEST(PictureHandlerTest, UniqueNamesCountUpAndDropEveryJpg) {
    const QString folder = TestEnvironment::NewFolder("unique") + "/";
    const QString name = folder + "KIVThumbnail_P000000005_big.jpg";
    EXPECT_EQ(TPictureHandler::UniqueName(name), name);
    QFile(name).open(QIODevice::WriteOnly);
    EXPECT_EQ(TPictureHandler::UniqueName(name), folder + "KIVThumbnail_P000000005_big_(1).jpg");
    QFile(folder + "KIVThumbnail_P000000005_big_(1).jpg").open(QIODevice::WriteOnly);
    EXPECT_EQ(TPictureHandler::UniqueName(name), folder + "KIVThumbnail_P000000005_big_(2).jpg");
    const QString upper = folder + "a.JPG.jpg";
    QFile(upper).open(QIODevice::WriteOnly);
    EXPECT_EQ(TPictureHandler::UniqueName(upper), folder + "a_(1).jpg");
}

// Fixture with one player on one team; the imports attach their pictures to the player id kept in
// m_player.
class PictureImportTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        const int team = AddTeam("Hawks", "A");
        m_player = AddPlayer("Ada", "Berg", team);
    }
    // Only files are listed, sorted by name, so a directory inside the picture folder does not
    // show up here.
    QStringList PreviewFiles() const {
        return QDir(TPictureHandler::PictureFolder()).entryList(QDir::Files, QDir::Name);
    }
    // Runs the import dialog on the file; the form's messages go to m_messages.
    int Import(const QString& file, const QString& description = "Team photo") {
        // The file is handed to m_files before the modal form opens, so the Browse click inside
        // the callback can take it as the chosen picture.
        m_files->Answer(file);
        GuiTestHelpers::WhenModal<TPictureForm>([&](TPictureForm* form) {
            form->BrowseButton->click();
            form->DescriptionDynamicEdit->setText(description);
            form->CommentMemo->setPlainText("line one\nline two");
            form->OKButton->click();
            // If OK left the form open, for example after a message, rejecting it lets
            // ShowPictureImport return instead of waiting on a modal dialog that nobody closes.
            if (form->isVisible())
                form->reject();
        });
        return ShowPictureImport(m_store, m_player, TPictureHandler::PlayerOwner);
    }
    int m_player = 0;
};

TEST_F(PictureImportTest, TwoImportsOfOneFileGiveTwoRowsAndFourPreviews) {
    const QString source = PictureFile("photo.jpg", {1600, 1200});
    ASSERT_EQ(Import(source), QDialog::Accepted);
    ASSERT_EQ(Import(source, "Second"), QDialog::Accepted);

    // This is the owner code that OwnerCode builds for a player: P followed by the id padded to
    // nine digits.
    const QString code = QString("KIVThumbnail_P%1").arg(m_player, 9, 10, QChar('0'));
    // Name order puts the plain names before the _(1) ones, since '.' sorts before '_'. The second
    // import of the same source gets new names rather than overwriting the first.
    EXPECT_EQ(PreviewFiles(), QStringList({code + "_big.jpg", code + "_big_(1).jpg",
                                           code + "_small.jpg", code + "_small_(1).jpg"}));
    TPictureList pictures;
    m_store.GetPlayerPictures(m_player, pictures);
    ASSERT_EQ(pictures.size(), 2u);
    const TPictureInformation& first = *pictures[0];
    EXPECT_EQ(first.originallocation, source);
    EXPECT_EQ(first.description, "Team photo");
    EXPECT_EQ(first.comment, "line one\nline two");
    EXPECT_EQ(first.bigpreviewfilename, TPictureHandler::PictureFolder() + code + "_big.jpg");
    EXPECT_EQ(pictures[1]->smallpreviewfilename,
              TPictureHandler::PictureFolder() + code + "_small_(1).jpg");

    // Both previews follow FitSize: 1600x1200 fits 161 as 161x121 and fits 111 as 111x83.
    EXPECT_EQ(QImage(first.bigpreviewfilename).size(), QSize(161, 121));
    EXPECT_EQ(QImage(first.smallpreviewfilename).size(), QSize(111, 83));
    // The row holds exactly the bytes of both files, big first.
    QFile big(first.bigpreviewfilename), small(first.smallpreviewfilename);
    ASSERT_TRUE(big.open(QIODevice::ReadOnly) && small.open(QIODevice::ReadOnly));
    const QByteArray both = big.readAll() + small.readAll();
    EXPECT_EQ(
        Value("SELECT picture FROM tblPictures WHERE pictureid=?", {first.pictureid}).toByteArray(),
        both);
    EXPECT_TRUE(QFileInfo::exists(source)) << "the source is only referred to";
}

TEST_F(PictureImportTest, ABitmapBecomesJpegPreviewsAndKeepsItsPath) {
    // A 161x161 bitmap already fits the big box, so only the small preview is scaled, to 111x111.
    // Both previews are written as JPEG, while the row keeps the original .bmp path.
    const QString source = PictureFile("square.bmp", {161, 161}, "BMP");
    ASSERT_EQ(Import(source), QDialog::Accepted);
    TPictureList pictures;
    m_store.GetPlayerPictures(m_player, pictures);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(pictures[0]->originallocation.endsWith("square.bmp"));
    QImageReader big(pictures[0]->bigpreviewfilename);
    EXPECT_EQ(big.format(), "jpeg");
    EXPECT_EQ(big.size(), QSize(161, 161)) << "not scaled";
    EXPECT_EQ(QImage(pictures[0]->smallpreviewfilename).size(), QSize(111, 111));
}

// OK without a usable file answers with a message, stays open and writes nothing.
TEST_F(PictureImportTest, OkWithoutAPictureWritesNothingAndMakesNoFolder) {
    const QString notAPicture = TestEnvironment::NewFolder("text") + "/notes.jpg";
    QFile text(notAPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // A FIFO would block the reading until some program writes to it.
    const QString fifo = TestEnvironment::NewFolder("fifo") + "/photo.jpg";
    // The FIFO gets owner-only read and write; the test stops here if it cannot be made.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const struct {
        const char* name;
        QString file;
        const char* message;
    } cases[] = {{"no file", "", TPictureForm::NoFileMessage},
                 {"not a picture", notAPicture, TPictureForm::NoPictureMessage},
                 {"a FIFO", fifo, TPictureForm::NoPictureMessage},
                 {"a device", "/dev/zero", TPictureForm::NoPictureMessage},
                 {"a folder", TestEnvironment::NewFolder("folder.jpg"),
                  TPictureForm::NoPictureMessage}};
    // Each case clears the shown messages and builds a fresh form, so one OK click must give
    // exactly one message, with neither the picture folder nor a row appearing.
    for (const auto& c : cases) {
        m_messages->shown.clear();
        TPictureForm form(m_store, m_player, TPictureHandler::PlayerOwner);
        form.PictureFilenameDynamicEdit->setText(c.file);
        form.show();
        form.OKButton->click();
        EXPECT_TRUE(form.isVisible()) << c.name;
        EXPECT_EQ(m_messages->Texts(), QStringList({c.message})) << c.name;
        EXPECT_FALSE(QFileInfo::exists(TPictureHandler::PictureFolder())) << c.name;
        EXPECT_EQ(Count("SELECT count(*) FROM tblPictures"), 0) << c.name;
    }
    // Cancel with a readable picture must not create the folder either.
    TPictureForm form(m_store, m_player, TPictureHandler::PlayerOwner);
    form.PictureFilenameDynamicEdit->setText(PictureFile("fine.jpg", {20, 20}));
    form.CancelButton->click();
    EXPECT_FALSE(QFileInfo::exists(TPictureHandler::PictureFolder())) << "Cancel";
}

// A failure part-way leaves neither files without a row nor a row without its files.
TEST_F(PictureImportTest, AFailedImportLeavesNoFilesAndNoRow) {
    const QString source = PictureFile("photo.jpg", {300, 200});
    const QString folder = TPictureHandler::PictureFolder();
    // The folder is made beforehand so that a directory with a small preview's name can sit in it
    // and block the move.
    ASSERT_TRUE(QDir().mkpath(folder));

    // The small preview cannot be moved into place: the row goes too.
    ASSERT_TRUE(QDir().mkpath(folder + "blocked_small.jpg"));
    // The handler is used here without the form. Its link step ties the new picture row to the
    // player, so the link table must end up empty as well.
    TPictureHandler handler(m_store);
    handler.SetLinkStep([&](int id) { m_store.AddPictureToPlayer(m_player, id); });
    EXPECT_ANY_THROW(handler.ImportPicture(source, folder + "p_big.jpg",
                                           folder + "blocked_small.jpg", "d", "c"));
    EXPECT_EQ(Count("SELECT count(*) FROM tblPictures"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM tblPlayer_x_Picture"), 0);
    EXPECT_EQ(PreviewFiles(), QStringList()) << "no preview, no temporary file";

    // The row cannot be written: no file stays.
    m_store.CloseDatabase();
    // With the database closed the import throws, and the q_ previews must not be left in the
    // folder.
    EXPECT_ANY_THROW(
        handler.ImportPicture(source, folder + "q_big.jpg", folder + "q_small.jpg", "d", "c"));
    EXPECT_EQ(PreviewFiles(), QStringList());
}
