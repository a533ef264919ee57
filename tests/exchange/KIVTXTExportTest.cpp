#include "exchange/KIVTXTExport.h"

#include "ExchangeFixture.h"

#include <QDir>

using namespace ExchangeTest;

namespace {

QString ExportFile(const TPlayerList* players, const QString& separator) {
    const QString file = TestEnvironment::NewFolder("txt") + "/players.txt";
    TKIVTXTExport().ExportText(players, separator, file);
    return file;
}

} // namespace

TEST(KIVTXTExport, HeaderAndFourteenFieldsPerPlayer) {
    TPlayerInfo full = Player(1, QString::fromUtf8("Åsa"), "Berg");
    full.player_number = 19;
    full.player_position = 3;
    full.name_middle = "M";
    full.name_nick = "N";
    full.address_street = "Storgatan 1";
    full.address_zipcode = "722 11";
    full.address_state = "S";
    full.default_phonenumber = "021-1";
    full.default_emailaddress = "a@b.se";
    full.default_cellularphone = "070-1";
    TPlayerInfo unknownPosition = Player(2, "Bo", "An");
    unknownPosition.player_position = 7;
    const TPlayerList players = List({full, unknownPosition});

    const QByteArray bytes = ReadFile(ExportFile(&players, "\t"));
    const QString text = QString::fromUtf8(bytes);
    const QStringList lines = text.split("\r\n");
    ASSERT_EQ(lines.size(), 4); // three lines, each ended by CR LF
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[0], "#;Position;Name;Address;Phone;Email;Cellular");
    EXPECT_EQ(lines[1], QString::fromUtf8("19\tCenter\tÅsa\tM\tBerg\tN\tStorgatan 1\t722 11\tS\t"
                                          "Gothenburg\tSverige\t021-1\ta@b.se\t070-1"));
    EXPECT_EQ(lines[2].split('\t').size(), 14);
    EXPECT_TRUE(lines[2].startsWith("0\t\tBo\t")); // position 7 has no text
    EXPECT_TRUE(bytes.contains("\xc3\x85sa"));     // UTF-8
}

TEST(KIVTXTExport, SeparatorsAndUnprotectedValues) {
    TPlayerInfo player = Player(1, "A", "B");
    player.address_street = "Road 1; flat 2";
    const TPlayerList players = List({player, Player(2, "C", "D")});
    const QStringList semicolon =
        QString::fromUtf8(ReadFile(ExportFile(&players, ";"))).split("\r\n");
    EXPECT_EQ(semicolon[1].split(';').size(), 15); // one field longer than the others
    EXPECT_EQ(semicolon[2].split(';').size(), 14);

    const QString currency(QChar(0xA4));
    const QStringList other =
        QString::fromUtf8(ReadFile(ExportFile(&players, currency))).split("\r\n");
    EXPECT_EQ(other[0], "#;Position;Name;Address;Phone;Email;Cellular");
    EXPECT_EQ(other[2].split(currency).size(), 14);
}

TEST(KIVTXTExport, ReservedPlaceNamesAreWrittenEmpty) {
    TPlayerInfo player = Player(1, "A", "B");
    player.address_city = "RESERVED_CITY";
    player.address_country = "RESERVED_COUNTRY";
    EXPECT_TRUE(TKIVTXTExport::PlayerLine(player, ";").endsWith("B;;;;;;;;;"));
}

TEST(KIVTXTExport, NothingIsWrittenForAnEmptyList) {
    const QString folder = TestEnvironment::NewFolder("none");
    const TPlayerList empty;
    TKIVTXTExport().ExportText(&empty, ";", folder + "/a.txt");
    TKIVTXTExport().ExportText(nullptr, ";", folder + "/b.txt");
    WriteFile(folder + "/c.txt", "keep");
    TKIVTXTExport().ExportText(&empty, ";", folder + "/c.txt");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"c.txt"});
    EXPECT_EQ(ReadFile(folder + "/c.txt"), "keep");
}

TEST(KIVTXTExport, SeparatorOfTheChoice) {
    EXPECT_EQ(TKIVTXTExport::SeparatorFor("<TAB>"), "\t");
    EXPECT_EQ(TKIVTXTExport::SeparatorFor(";"), ";");
    EXPECT_EQ(TKIVTXTExport::SeparatorFor(QString(QChar(0xA4))), QString(QChar(0xA4)));
    EXPECT_EQ(TKIVTXTExport::SeparatorFor(","), ";");
    EXPECT_EQ(TKIVTXTExport::SeparatorFor(""), ";");
}
