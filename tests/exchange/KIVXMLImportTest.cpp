#include "exchange/KIVXMLImport.h"
#include "exchange/KIVXMLExport.h"

#include "ExchangeFixture.h"
#include "support/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <libxml/xmlmemory.h>
#include <malloc.h>

using namespace ExchangeTest;

namespace {

class KIVXMLImportTest : public StoreTest {
protected:
    // Exports records carrying only the given ids, as the report data dialog would.
    QString ExportIds(std::initializer_list<int> ids) {
        TPlayerList players;
        for (int id : ids)
            players.push_back(std::make_unique<TPlayerInfo>(Player(id, "X", "Y")));
        const QString file = TestEnvironment::NewFolder("export") + "/data.xml";
        TKIVXMLExport().Export(&players, THeaderOptions(), TBorderOptions(), file);
        return file;
    }

    static std::vector<int> Ids(const TPlayerList& players) {
        std::vector<int> ids;
        for (const auto& player : players)
            ids.push_back(player->playerid);
        return ids;
    }

    QString WriteData(const QByteArray& bytes) {
        const QString file = TestEnvironment::NewFolder("data") + "/data.xml";
        WriteFile(file, bytes);
        return file;
    }

    TKIVXMLImport m_import{m_store};
};

} // namespace

TEST_F(KIVXMLImportTest, ReadsPlayersInFileOrderFromTheDataStore) {
    std::vector<int> ids;
    for (int i = 1; i <= 9; ++i)
        ids.push_back(AddPlayer("Anna", QString("P%1").arg(i)));
    ASSERT_EQ(ids[3], 4);

    const QString file = ExportIds({4, 9, 4});
    // Changed since the export: the database's current data comes back.
    TPlayerInfo changed;
    m_store.GetPlayer(4, changed);
    changed.name_first = "Anne";
    changed.address_city = "1";
    changed.address_country = "1";
    m_store.UpdatePlayer(4, changed);

    TPlayerList players;
    players.push_back(std::make_unique<TPlayerInfo>(Player(77, "Already", "There")));
    m_import.ReadPlayers(file, &players);
    EXPECT_EQ(Ids(players), (std::vector<int>{77, 4, 9, 4}));
    EXPECT_EQ(players[1]->name_first, "Anne");
    EXPECT_EQ(players[2]->name_last, "P9");
    EXPECT_EQ(m_import.CountFilePlayers(file), 3);
}

TEST_F(KIVXMLImportTest, DeletedPlayersAndThePlaceholderAreLeftOut) {
    const int a = AddPlayer("A", "A");
    const int b = AddPlayer("B", "B");
    const QString file = ExportIds({a, b});
    m_store.DeletePlayer(a);
    TPlayerList players;
    m_import.ReadPlayers(file, &players);
    EXPECT_EQ(Ids(players), (std::vector<int>{b}));

    const QString placeholder = ExportIds({});
    players.clear();
    m_import.ReadPlayers(placeholder, &players);
    EXPECT_TRUE(players.empty());
    EXPECT_EQ(m_import.CountFilePlayers(placeholder), 0);
}

TEST_F(KIVXMLImportTest, UnusableFilesGiveNoPlayers) {
    AddPlayer("A", "A");
    const QByteArray head = "<?xml version=\"1.0\"?><document><players>";
    const struct {
        const char* name;
        QString file;
    } cases[] = {
        {"missing", TestEnvironment::NewFolder("none") + "/missing.xml"},
        {"no players element", WriteData("<document><people/></document>")},
        {"players elsewhere", WriteData("<root><players><player/></players></root>")},
        {"too short block",
         WriteData(head + "<player><name/><address/><contact/><information><a/><b/><c/><d/>"
                          "</information></player></players></document>")},
        {"too few groups",
         WriteData(head + "<player><name/><address/><contact/></player></players></document>")},
    };
    for (const auto& c : cases) {
        TPlayerList players;
        m_import.ReadPlayers(c.file, &players);
        EXPECT_TRUE(players.empty()) << c.name;
        EXPECT_EQ(m_import.CountFilePlayers(c.file), 0) << c.name;
    }
}

// A selection silently emptied by a damaged file would look like a valid one: the reader
// says what is wrong instead, and nothing is added.
TEST_F(KIVXMLImportTest, AFileThatCannotBeReadIsReported) {
    const int a = AddPlayer("A", "A");
    const QByteArray whole = ReadFile(ExportIds({a, a}));
    const QByteArray billion =
        "<?xml version=\"1.0\"?><!DOCTYPE document [<!ENTITY a \"" + QByteArray(1000, 'a') +
        "\"><!ENTITY b \"" + QByteArray("&a;").repeated(100) + "\"><!ENTITY c \"" +
        QByteArray("&b;").repeated(100) + "\"><!ENTITY d \"" + QByteArray("&c;").repeated(100) +
        "\">]><document><players><player><name/><address/><contact/><information><d/><s/>"
        "<n/><p/><id>&d;</id></information></player></players></document>";
    const QString folder = TestEnvironment::NewFolder("unreadable") + "/data.xml";
    QDir().mkpath(folder);
    const struct {
        const char* name;
        QString file;
        const char* reason;
    } cases[] = {
        {"not well-formed", WriteData("<document><players><player>"), "line 1"},
        {"cut short", WriteData(whole.left(whole.size() / 2)), "line"},
        {"binary", WriteData(QByteArray("\x00\x01\xff\xfe\x13", 5)), ""},
        {"a control character", WriteData(QByteArray(whole).replace("<id>", "<id>\x01")), ""},
        {"entities that expand too far", WriteData(billion), ""},
        {"a folder", folder, ""},
    };
    for (const auto& c : cases) {
        TPlayerList players;
        testing::internal::CaptureStderr();
        try {
            m_import.ReadPlayers(c.file, &players);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EPalvaneError& error) {
            EXPECT_EQ(error.ClassName(), "EXmlError") << c.name;
            EXPECT_TRUE(error.Message().startsWith(
                QString("The file \"%1\" cannot be read.").arg(QDir::toNativeSeparators(c.file))))
                << error.Message().toStdString();
            EXPECT_TRUE(error.Message().contains(c.reason)) << error.Message().toStdString();
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
        EXPECT_TRUE(players.empty()) << c.name;
        EXPECT_THROW(m_import.CountFilePlayers(c.file), EPalvaneError) << c.name;
    }
}

TEST_F(KIVXMLImportTest, PlayersWithControlCharactersInTheirNamesComeBack) {
    const int a = AddPlayer(QString("Tab\tand") + QChar(1) + QChar(0), QString("Bell") + QChar(7));
    TPlayerList stored;
    stored.push_back(std::make_unique<TPlayerInfo>());
    m_store.GetPlayer(a, *stored.back());
    const QString file = TestEnvironment::NewFolder("export") + "/data.xml";
    TKIVXMLExport().Export(&stored, THeaderOptions(), TBorderOptions(), file);
    TPlayerList players;
    m_import.ReadPlayers(file, &players);
    EXPECT_EQ(Ids(players), (std::vector<int>{a}));
}

TEST_F(KIVXMLImportTest, EntitiesInTheIdAreExpanded) {
    const int a = AddPlayer("A", "A");
    const QString file = WriteData(
        "<?xml version=\"1.0\"?><!DOCTYPE document [<!ENTITY n \"" + QByteArray::number(a) +
        "\"><!ENTITY ext SYSTEM \"/etc/hostname\">]><document><players><player><name/><address/>"
        "<contact/><information><d/><s/><n/><p/><id> &n;&ext; </id></information></player>"
        "</players></document>");
    TPlayerList players;
    m_import.ReadPlayers(file, &players);
    EXPECT_EQ(Ids(players), (std::vector<int>{a}));
}

#if defined(__SANITIZE_ADDRESS__)
namespace {

// What libxml2 holds at once, and the most it held.
xmlMallocFunc heldMalloc = nullptr;
xmlReallocFunc heldRealloc = nullptr;
xmlFreeFunc heldFreeBefore = nullptr;
qint64 held = 0;
qint64 heldPeak = 0;

void Hold(qint64 bytes) {
    held += bytes;
    heldPeak = qMax(heldPeak, held);
}

void* MallocHeld(size_t size) {
    void* block = heldMalloc(size);
    if (block != nullptr)
        Hold(qint64(malloc_usable_size(block)));
    return block;
}

void* ReallocHeld(void* old, size_t size) {
    const qint64 before = old != nullptr ? qint64(malloc_usable_size(old)) : 0;
    void* block = heldRealloc(old, size);
    if (block != nullptr)
        Hold(qint64(malloc_usable_size(block)) - before);
    return block;
}

void FreeHeld(void* block) {
    if (block != nullptr)
        held -= qint64(malloc_usable_size(block));
    heldFreeBefore(block);
}

} // namespace
#endif

// The import reads only the ids: a big report is never held in memory as a whole tree.
TEST_F(KIVXMLImportTest, ABigFileIsReadAsItStreams) {
    const QString file = TestEnvironment::NewFolder("big") + "/data.xml";
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        TPlayerList players;
        players.push_back(std::make_unique<TPlayerInfo>(Player(-1, "Firstname", "Lastname")));
        QString document =
            TKIVXMLExport::BuildDocument(&players, THeaderOptions(), TBorderOptions(), "now");
        const qsizetype from = document.indexOf("<player>");
        const qsizetype to = document.lastIndexOf("</player>") + 9;
        const QByteArray block = document.mid(from, to - from).toLatin1();
        out.write(document.left(from).toLatin1());
        for (int i = 0; i < 40000; ++i)
            out.write(block);
        out.write(document.mid(to).toLatin1());
    }
    ASSERT_GT(QFileInfo(file).size(), 20 * 1024 * 1024);
    const QString verdict = ChildProcess::Run([&]() -> QString {
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps freed memory, so the process's peak says nothing here; the
        // peak of what libxml2 holds at once does.
        xmlStrdupFunc strdup = nullptr;
        CHILD_CHECK(xmlMemGet(&heldFreeBefore, &heldMalloc, &heldRealloc, &strdup) == 0,
                    "xmlMemGet");
        CHILD_CHECK(xmlMemSetup(FreeHeld, MallocHeld, ReallocHeld, strdup) == 0, "xmlMemSetup");
        TKIVXMLImport(m_store).ReadPlayers(file, nullptr);
        CHILD_CHECK(heldPeak < 32 * 1024 * 1024,
                    QString("libxml2 held %1 KB at once").arg(heldPeak / 1024));
#else
        const auto status = [](const char* field) {
            QFile proc("/proc/self/status");
            if (!proc.open(QIODevice::ReadOnly))
                return qint64(-1);
            for (const QByteArray& line : proc.readAll().split('\n'))
                if (line.startsWith(field))
                    return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
            return qint64(-1);
        };
        QFile clear("/proc/self/clear_refs");
        CHILD_CHECK(clear.open(QIODevice::WriteOnly) && clear.write("5") == 1,
                    "the peak cannot be reset");
        clear.close();
        const qint64 before = status("VmRSS:");
        TKIVXMLImport(m_store).ReadPlayers(file, nullptr);
        const qint64 growth = status("VmHWM:") - before;
        CHILD_CHECK(before > 0 && growth < 32 * 1024,
                    QString("the import took %1 KB more memory").arg(growth));
#endif
        return {};
    });
    EXPECT_EQ(verdict.toStdString(), "");
}

TEST_F(KIVXMLImportTest, IdIsFoundByPositionNotByName) {
    const int a = AddPlayer("A", "A");
    const int b = AddPlayer("B", "B");
    // Names differ and white space sits between the elements; positions decide.
    const QString file = WriteData(
        "<document>\n <players>\n  <p>\n   <g1/> <g2/> <g3/>\n   <g4> <x/> <x/> <x/> <x/>\n"
        "    <x>  " +
        QByteArray::number(a) +
        "  </x> <x>1</x></g4>\n  </p>\n"
        "  <p><g1/><g2/><g3/><g4><dateofbirth/><status/><number>" +
        QByteArray::number(b) + "</number><picture/><id>9999</id><id>" + QByteArray::number(b) +
        "</id></g4></p>\n </players>\n</document>");
    TPlayerList players;
    m_import.ReadPlayers(file, &players);
    // The second block's fifth child holds 9999, which is no player.
    EXPECT_EQ(Ids(players), (std::vector<int>{a}));
}

TEST_F(KIVXMLImportTest, IdThatIsNoNumberStopsTheReading) {
    const int a = AddPlayer("A", "A");
    const QByteArray block = "<player><name/><address/><contact/><information><d/><s/><n/><p/>"
                             "<id>%1</id></information></player>";
    const QString file =
        WriteData("<document><players>" + QByteArray(block).replace("%1", QByteArray::number(a)) +
                  QByteArray(block).replace("%1", "abc") +
                  QByteArray(block).replace("%1", QByteArray::number(a)) + "</players></document>");
    TPlayerList players;
    try {
        m_import.ReadPlayers(file, &players);
        ADD_FAILURE() << "no error";
    } catch (const EPalvaneError& e) {
        EXPECT_EQ(e.ClassName(), "EConvertError");
        EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
    }
    EXPECT_EQ(Ids(players), (std::vector<int>{a}));
}

TEST_F(KIVXMLImportTest, WithoutAListTheFileIsStillChecked) {
    const int a = AddPlayer("A", "A");
    EXPECT_NO_THROW(m_import.ReadPlayers(ExportIds({a}), nullptr));
    const QString bad = WriteData("<document><players><player><name/><address/><contact/>"
                                  "<information><d/><s/><n/><p/><id>x</id></information>"
                                  "</player></players></document>");
    EXPECT_THROW(m_import.ReadPlayers(bad, nullptr), EPalvaneError);
}

// A report data file names the database it was written from; only that database reads
// players from it, so another club's people never turn up under the same ids.
TEST_F(KIVXMLImportTest, TheFileBelongsToTheDatabaseItWasWrittenFrom) {
    const int a = AddPlayer("A", "A");
    TPlayerList players = List({Player(a, "X", "Y")});
    const auto written = [&](const QString& database) {
        TKIVXMLExport exporter;
        exporter.DatabaseFile = database;
        const QString file = TestEnvironment::NewFolder("export") + "/data.xml";
        exporter.Export(&players, THeaderOptions(), TBorderOptions(), file);
        return file;
    };
    const QString odd = QString::fromUtf8("/data/Club & Co/Łódź <1>.kiv");
    const struct {
        const char* name;
        QString file;
        QString database;
        bool belongs;
    } cases[] = {
        {"this database", written(m_path), m_path, true},
        {"the same file spelt longer", written(m_path), QFileInfo(m_path).path() + "/./" +
                                                            QFileInfo(m_path).fileName(),
         true},
        {"another database", written("/elsewhere/Other.kiv"), m_path, false},
        {"a name that needs escaping", written(odd), odd, true},
        {"no database open", written(""), "", false},
        {"written before files named one",
         WriteData(ReadFile(ExportIds({a})).replace("<database>\r\r</database>\r", "")), m_path,
         false},
        {"missing file", TestEnvironment::NewFolder("none") + "/missing.xml", m_path, false},
        {"players first",
         WriteData("<document><players/><documentinformation><database>" + m_path.toUtf8() +
                   "</database></documentinformation></document>"),
         m_path, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TKIVXMLImport::IsOfDatabase(c.file, c.database), c.belongs) << c.name;
    }
    EXPECT_EQ(TKIVXMLImport::DatabaseOf(written(odd)), odd);
    EXPECT_THROW(TKIVXMLImport::IsOfDatabase(WriteData("<document><documentinformation"), m_path),
                 EPalvaneError);
}
