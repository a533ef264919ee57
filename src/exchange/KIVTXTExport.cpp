/*
 * Writes a player list as UTF-8 text: a header line, then one line per player from PlayerLine,
 * each ended by CR LF. The whole text is built in memory and passed to ExportFile::Write only at
 * the end, so a cancel thrown by PlayerDone leaves the old file as it was.
 */
#include "exchange/KIVTXTExport.h"

#include "exchange/ExportFile.h"

#include <QStringList>

namespace {

// The data store's placeholders for "no city" and "no country" are no place names.
QString PlaceName(const QString& name, QLatin1String reserved) {
    // The comparison ignores letter case, so the placeholder in any case gives an empty cell.
    return name.compare(reserved, Qt::CaseInsensitive) == 0 ? QString() : name;
}

} // namespace

QString TKIVTXTExport::HeaderLine() {
    return QStringLiteral("%1;%2;%3;%4;%5;%6;%7")
        .arg("#", "Position", "Name", "Address", "Phone", "Email", "Cellular");
}

// Fourteen cells in a fixed order, joined by the separator as they are.
QString TKIVTXTExport::PlayerLine(const TPlayerInfo& player, const QString& separator) {
    return QStringList{QString::number(player.player_number),
                       player.PositionText(),
                       player.name_first,
                       player.name_middle,
                       player.name_last,
                       player.name_nick,
                       player.address_street,
                       player.address_zipcode,
                       player.address_state,
                       PlaceName(player.address_city, QLatin1String("RESERVED_CITY")),
                       PlaceName(player.address_country, QLatin1String("RESERVED_COUNTRY")),
                       player.default_phonenumber,
                       player.default_emailaddress,
                       player.default_cellularphone}
        .join(separator);
}

QString TKIVTXTExport::SeparatorFor(const QString& choice) {
    if (choice == QLatin1String("<TAB>"))
        return QStringLiteral("\t");
    // A choice that is exactly the single character U+00A4 is used as given; any other choice
    // gives a semicolon.
    if (choice == QString(QChar(0xA4)))
        return choice;
    return QStringLiteral(";");
}

void TKIVTXTExport::ExportText(const TPlayerList* players, const QString& separator,
                               const QString& fileName) {
    // A null or empty list writes nothing and leaves any existing file untouched.
    if (players == nullptr || players->empty())
        return;
    const QLatin1String lineEnd("\r\n");
    QString text = HeaderLine() + lineEnd;
    const qsizetype total = qsizetype(players->size());
    qsizetype done = 0;
    for (const auto& player : *players) {
        text += PlayerLine(*player, separator) + lineEnd;
        PlayerDone(done, total);
    }
    ExportFile::Write(fileName, text.toUtf8());
}
