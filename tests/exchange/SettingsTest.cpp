/*
 * Checks how TSettings writes grid column layouts to XML files and reads them back. Each test
 * works under its own TScopedRoot, whose Data/xml folder SetUp creates. Written files are compared
 * byte for byte and reads are checked field by field. Several tests install the shipped default
 * layout first, because ReadColumnLayout falls back to it when the named layout is missing or
 * cannot be read. The cases cover escaping of captions, positions of hidden columns, other XML
 * spellings, and a cap of GridFieldCount entries however many the file holds.
 */
#include "exchange/Settings.h"

#include "ExchangeFixture.h"
#include "model/PlayerField.h"

#include <QDir>
#include <QFile>

using namespace ExchangeTest;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // Runs before every test, so the Data/xml folder that LayoutFile("user") points into exists
    // under the scoped root before anything is written there; WritesTheFileFormat checks that
    // path.
    void SetUp() override { QDir().mkpath(m_root.Path() + "Data/xml"); }

    // QFile::copy does not overwrite an existing target. Because this is an ASSERT in a void
    // helper, a failed copy returns from this helper only, and the test goes on without the
    // default.
    void InstallShippedDefault() {
        ASSERT_TRUE(
            QFile::copy(TestEnvironment::SourceDir() + "resources/Data/xml/MVPGSDefault.xml",
                        TSettings::DefaultLayoutFile()));
    }

    // Width is 80 + id so every column has its own width for a round trip to compare. For example,
    // id 13 gives 93 and id 12 gives 92, as the expected bytes below show. sorted defaults to "0",
    // the unsorted mark.
    static std::unique_ptr<TColumnData> Column(int id, int position, const QString& visible,
                                               const QString& text, const QString& sorted = "0") {
        auto column = std::make_unique<TColumnData>();
        column->id = id;
        column->position = position;
        column->visible = visible;
        column->text = text;
        column->width = 80 + id;
        column->alignment = "left";
        column->sorted = sorted;
        return column;
    }

    // Declared before m_settings, so the scoped root is built first and destroyed last, because
    // members are constructed in declaration order and destroyed in reverse.
    TScopedRoot m_root;
    TSettings m_settings;
};

} // namespace

TEST_F(SettingsTest, WritesTheFileFormat) {
    TColumnList list;
    list.push_back(Column(13, 2, "1", "Last Name", "-1"));
    list.push_back(Column(12, 5, "0", "Middle"));
    // The visible column keeps position 2, while the hidden one at position 5 is written as 100.
    // The file declares ISO-8859-1, and every line, the declaration included, ends in CR LF.
    m_settings.WriteColumnLayout(list, "user");
    EXPECT_EQ(TSettings::LayoutFile("user"), m_root.Path() + "Data/xml/MVPGSuser.xml");
    EXPECT_EQ(ReadFile(TSettings::LayoutFile("user")),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n"
              "<columns>\r\n"
              "  <column id=\"13\" position=\"2\" visible=\"1\" text=\"Last Name\" width=\"93\" "
              "alignment=\"left\" sorted=\"-1\"></column>\r\n"
              "  <column id=\"12\" position=\"100\" visible=\"0\" text=\"Middle\" width=\"92\" "
              "alignment=\"left\" sorted=\"0\"></column>\r\n"
              "</columns>\r\n");
}

TEST_F(SettingsTest, RoundTripKeepsEverythingButHiddenPositions) {
    TColumnList list;
    // The caption mixes XML specials (&, <, >, quotes) with letters outside ISO-8859-1, which the
    // declared encoding cannot hold directly. The read must still return the exact text.
    list.push_back(Column(13, 1, "1", QString::fromUtf8("Efternamn å & <b> \"x\" Łódź"), "1"));
    list.push_back(Column(12, 3, "0", "Hidden"));
    list.push_back(Column(11, 0, "1", "First"));
    m_settings.WriteColumnLayout(list, "user");

    TColumnList read;
    // A stale entry already in the list; the size check below shows that reading replaces the
    // list's contents instead of appending to them.
    read.push_back(Column(99, 9, "1", "stale"));
    m_settings.ReadColumnLayout(read, "user");
    ASSERT_EQ(read.size(), 3u);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i]->id, list[i]->id);
        EXPECT_EQ(read[i]->visible, list[i]->visible);
        EXPECT_EQ(read[i]->text, list[i]->text);
        EXPECT_EQ(read[i]->width, list[i]->width);
        EXPECT_EQ(read[i]->alignment, list[i]->alignment);
        EXPECT_EQ(read[i]->sorted, list[i]->sorted);
    }
    EXPECT_EQ(read[0]->position, 1);
    EXPECT_EQ(read[1]->position, 100); // hidden: comes last on the next load
    EXPECT_EQ(read[2]->position, 0);
}

TEST_F(SettingsTest, FallsBackToTheDefaultLayout) {
    InstallShippedDefault();
    TColumnList expected;
    m_settings.ReadColumnLayout(expected, "user"); // no user file yet
    ASSERT_FALSE(expected.empty());
    EXPECT_FALSE(QFile::exists(TSettings::LayoutFile("user"))); // nothing written

    // Each of these makes the user file unusable: empty, cut off mid-tag, a root other than
    // columns, a non-numeric id, and a bare ampersand that is not well-formed XML. In each case
    // the reader returns the default layout, compared by size and first caption.
    const QByteArray broken[] = {
        "",
        "<columns><column id=\"13\"",
        "<?xml version=\"1.0\"?><layout><column id=\"13\" position=\"0\" width=\"1\"/></layout>",
        "<columns><column id=\"x\" position=\"0\" visible=\"1\" text=\"A\" width=\"1\"/></columns>",
        // An unescaped caption as older versions wrote it.
        "<columns>\r\n  <column id=\"13\" position=\"0\" visible=\"1\" text=\"A & B\" width=\"1\" "
        "alignment=\"left\" sorted=\"0\"></column>\r\n</columns>\r\n",
    };
    for (const QByteArray& bytes : broken) {
        WriteFile(TSettings::LayoutFile("user"), bytes);
        TColumnList list;
        m_settings.ReadColumnLayout(list, "user");
        ASSERT_EQ(list.size(), expected.size()) << bytes.toStdString();
        EXPECT_EQ(list[0]->text, expected[0]->text);
    }
}

TEST_F(SettingsTest, NeitherFileGivesAnEmptyList) {
    // With neither the user file nor a default installed, the stale entry is dropped and the list
    // comes back empty rather than keeping its old contents.
    TColumnList list;
    list.push_back(Column(13, 0, "1", "stale"));
    m_settings.ReadColumnLayout(list, "user");
    EXPECT_TRUE(list.empty());
}

TEST_F(SettingsTest, ReadsAnyColumnsDocumentInFileOrder) {
    // Here the declaration says UTF-8, lines end in LF and elements close themselves. The second
    // element is named col, yet the test expects two entries, so it is read as a column too. Order
    // follows the file, not position.
    WriteFile(TSettings::LayoutFile("user"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<columns>\n"
              "  <column id=\"53\" position=\"4\" visible=\"1\" text=\"Nr\" width=\"40\" "
              "alignment=\"right\" sorted=\"0\"/>\n"
              "  <col id=\"11\" position=\"4\" visible=\"1\" text=\"F\xc3\xb6rnamn\" width=\"90\" "
              "alignment=\"center\" sorted=\"1\"/>\n</columns>\n");
    TColumnList list;
    m_settings.ReadColumnLayout(list, "user");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->id, 53);
    EXPECT_EQ(list[0]->alignment, "right");
    EXPECT_EQ(list[1]->text, QString::fromUtf8("Förnamn"));
    EXPECT_EQ(list[1]->position, 4); // same position twice: both kept
    EXPECT_EQ(list[1]->sorted, "1");
}

TEST_F(SettingsTest, ShippedDefaultLayoutIsUseful) {
    // Guards the shipped default: hidden columns sit at position 100, exactly one column (13, at
    // position 0) carries a sort mark, widths exceed 20, and the 18 ids listed match the
    // GridFieldCount checked further down.
    InstallShippedDefault();
    TColumnList list;
    m_settings.ReadColumnLayout(list, "Default");
    std::vector<int> visible;
    std::vector<int> all;
    int sortMarks = 0;
    for (const auto& column : list) {
        all.push_back(column->id);
        if (column->visible == "1")
            visible.push_back(column->id);
        else
            EXPECT_EQ(column->position, 100);
        if (column->sorted != "0") {
            ++sortMarks;
            EXPECT_EQ(column->id, 13); // last name
            EXPECT_EQ(column->position, 0);
        }
        EXPECT_GT(column->width, 20);
        EXPECT_FALSE(column->text.isEmpty());
    }
    EXPECT_EQ(sortMarks, 1);
    std::sort(visible.begin(), visible.end());
    EXPECT_EQ(visible, (std::vector<int>{11, 13, 24, 31, 41, 42, 43, 52, 53}));
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{11, 12, 13, 14, 21, 22, 23, 24, 25, 31, 32, 33, 41, 42, 43, 51,
                                     52, 53}));
    // Staged for the program beside the other shipped files.
    EXPECT_TRUE(QFile::exists(TestEnvironment::ShareDir() + "Data/xml/MVPGSDefault.xml"));
}

// A caption is free text: characters XML cannot hold are left out, tabs and line breaks
// come back as they were, and the file stays readable.
TEST_F(SettingsTest, CaptionsWithControlCharactersStayReadable) {
    // NUL, U+0001, U+001F, U+FFFE and a lone surrogate cannot appear in XML. The expected read
    // drops them and keeps tab, LF, CR and Ω.
    const QString caption = QString("Na") + QChar(0) + QChar(1) + "me\x1f\tTab\nLine\r" +
                            QChar(0xFFFE) + QChar(0xD800) + QString::fromUtf8("Ω");
    TColumnList list;
    list.push_back(Column(13, 1, "1", caption));
    m_settings.WriteColumnLayout(list, "user");
    TColumnList read;
    m_settings.ReadColumnLayout(read, "user");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->id, 13);
    EXPECT_EQ(read[0]->text, QString::fromUtf8("Name\tTab\nLine\rΩ"));
}

// The shipped default is written as the program writes a layout (CR LF line ends): read
// and written back it gives the same bytes, here and where the program finds it.
TEST_F(SettingsTest, ShippedDefaultLayoutIsWrittenAsTheProgramWritesIt) {
    // Writing the read default back out must reproduce its bytes, so the shipped file has to
    // follow the writer's exact format, attribute order and CR LF included. The last check
    // compares the copy staged under ShareDir.
    InstallShippedDefault();
    TColumnList list;
    m_settings.ReadColumnLayout(list, "Default");
    ASSERT_FALSE(list.empty());
    m_settings.WriteColumnLayout(list, "user");
    const QByteArray shipped = ReadFile(TSettings::DefaultLayoutFile());
    EXPECT_EQ(ReadFile(TSettings::LayoutFile("user")), shipped);
    EXPECT_EQ(ReadFile(TestEnvironment::ShareDir() + "Data/xml/MVPGSDefault.xml"), shipped);
}

// A layout of any number of columns yields at most one per field the grid has, the
// first ones in file order: a file of 100,000 columns must not make every start build
// (and every sort save) 100,000 columns.
TEST_F(SettingsTest, ColumnsBeyondTheGridsFieldsAreNotRead) {
    // Ids cycle through 11, 12 and 13, and positions run from 0 to 99,999. Eighteen entries come
    // back although only three ids occur, so the cap counts entries rather than distinct ids. Kept
    // positions 0 and 17 show that the first ones in file order are kept.
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<columns>\r\n";
    for (int i = 0; i < 100000; ++i)
        bytes += "  <column id=\"" + QByteArray::number(11 + i % 3) + "\" position=\"" +
                 QByteArray::number(i) +
                 "\" visible=\"1\" text=\"C\" width=\"50\" alignment=\"left\" "
                 "sorted=\"0\"></column>\r\n";
    bytes += "</columns>\r\n";
    WriteFile(TSettings::LayoutFile("user"), bytes);
    TColumnList list;
    m_settings.ReadColumnLayout(list, "user");
    ASSERT_EQ(int(list.size()), GridFieldCount);
    EXPECT_EQ(GridFieldCount, 18);
    EXPECT_EQ(list.front()->position, 0);
    EXPECT_EQ(list.back()->position, GridFieldCount - 1);
}
