#include "exchange/KIVXMLExport.h"

#include "exchange/ColorText.h"
#include "exchange/ExportFile.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

namespace {

const QLatin1Char CR('\r');

QString Element(const QString& tag, const QString& content, const QString& attributes = {}) {
    return QLatin1Char('<') + tag + attributes + QLatin1Char('>') + CR + content + CR +
           QStringLiteral("</") + tag + QLatin1Char('>');
}

QString Lines(const QStringList& lines) {
    return lines.join(CR);
}

QString VisibleAttribute(bool visible) {
    return QStringLiteral(" visible=\"%1\"").arg(visible ? "-1" : "0");
}

QString BorderStyleText(quint8 style) {
    static const char* const Styles[] = {"solid",      "dash",  "dot",        "dashdot",
                                         "dashdotdot", "clear", "insideframe"};
    return QString::fromLatin1(style < std::size(Styles) ? Styles[style] : Styles[0]);
}

QString HeaderOptionsBlock(const THeaderOptions& header, const TBorderOptions& border) {
    const QString alignment = header.Alignment == 1   ? QStringLiteral("right")
                              : header.Alignment == 2 ? QStringLiteral("center")
                                                      : QStringLiteral("left");
    const QString style = header.Style == 1   ? QStringLiteral("bold")
                          : header.Style == 2 ? QStringLiteral("italic")
                                              : QStringLiteral("normal");
    return Lines({Element("border",
                          Lines({Element("color", ColorText::FromColor(border.Color)),
                                 Element("width", QString::number(border.Width)),
                                 Element("style", BorderStyleText(border.Style))}),
                          VisibleAttribute(border.Visible)),
                  Element("text",
                          Lines({Element("color", ColorText::FromColor(header.Color)),
                                 Element("alignment", alignment), Element("style", style)}),
                          VisibleAttribute(header.Visible))});
}

const QString CssText =
    Lines({"body{", "background-color:\t#000000;", "}", ".namefields {", "font-family: Arial;",
           "font-size: 10pt;", "font-weight: bold;", "color: white;", "}", "td, .small{",
           "font-family: Tahoma, Verdana;", "font-size: 8pt;", "color: #EFEFEF;", "}",
           ".kiv_default{", "font-weight: bold;", "color: white;", "}"});

// The values of one player block as they are written.
struct TPlayerValues {
    QString firstname, middlename, lastname, nickname;
    QString street, zipcode, state, city, country;
    QString phonenumber, email, cellularphone;
    QString dateofbirth, status, number, picture, id, defaultteamid;
};

TPlayerValues ValuesOf(const TPlayerInfo& player) {
    return {EscapeXmlText(player.name_first),
            EscapeXmlText(player.name_middle),
            EscapeXmlText(player.name_last),
            EscapeXmlText(player.name_nick),
            EscapeXmlText(player.address_street),
            EscapeXmlText(player.address_zipcode),
            EscapeXmlText(player.address_state),
            EscapeXmlText(player.address_city),
            EscapeXmlText(player.address_country),
            EscapeXmlText(player.default_phonenumber),
            EscapeXmlText(player.default_emailaddress),
            EscapeXmlText(player.default_cellularphone),
            player.DateText(),
            StatusText(player.currentlyactive),
            QString::number(player.player_number),
            EscapeXmlText(player.default_picture),
            QString::number(player.playerid),
            QString::number(player.default_teamid)};
}

// Stands in for an empty list, so the templates always find a player block.
TPlayerValues PlaceholderValues() {
    TPlayerValues values;
    values.number = QStringLiteral("0");
    values.id = QStringLiteral("-1");
    values.defaultteamid = QStringLiteral("-1");
    return values;
}

QString PlayerBlock(const TPlayerValues& v) {
    return Element(
        "player",
        Lines(
            {Element("name",
                     Lines({Element("firstname", v.firstname), Element("middlename", v.middlename),
                            Element("lastname", v.lastname), Element("nickname", v.nickname)})),
             Element("address", Lines({Element("street", v.street), Element("zipcode", v.zipcode),
                                       Element("state", v.state), Element("city", v.city),
                                       Element("country", v.country)})),
             Element("contact",
                     Lines({Element("phonenumber", v.phonenumber), Element("email", v.email),
                            Element("cellularphone", v.cellularphone)})),
             Element("information",
                     Lines({Element("dateofbirth", v.dateofbirth), Element("status", v.status),
                            Element("number", v.number), Element("picture", v.picture),
                            Element("id", v.id), Element("defaultteamid", v.defaultteamid)}))}));
}

QString PlayerBlocks(const TPlayerList* players) {
    if (players == nullptr || players->empty())
        return PlayerBlock(PlaceholderValues());
    QString blocks;
    for (const auto& player : *players)
        blocks += PlayerBlock(ValuesOf(*player)); // blocks follow each other directly
    return blocks;
}

} // namespace

QString EscapeXmlText(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        switch (ch.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;amp;");
            continue;
        case '<':
            escaped += QLatin1String("&amp;lt;");
            continue;
        case '>':
            escaped += QLatin1String("&amp;gt;");
            continue;
        case '"':
            escaped += QLatin1String("&amp;quot;");
            continue;
        case '\'':
            escaped += QLatin1String("&amp;apos;");
            continue;
        case 0xE5: // å ä ö Å Ä Ö, and below everything ISO-8859-1 cannot hold
        case 0xE4:
        case 0xF6:
        case 0xC5:
        case 0xC4:
        case 0xD6:
            break;
        default:
            if (ch.unicode() <= 0xFF) {
                escaped += ch;
                continue;
            }
        }
        char32_t code = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(ch, text.at(++i));
        escaped +=
            QStringLiteral("&amp;#%1;").arg(static_cast<uint>(code), 4, 10, QLatin1Char('0'));
    }
    escaped.remove(QLatin1String("RESERVED_CITY"), Qt::CaseInsensitive);
    escaped.remove(QLatin1String("RESERVED_COUNTRY"), Qt::CaseInsensitive);
    return escaped;
}

QString StatusText(int currentlyactive) {
    switch (currentlyactive) {
    case 0:
        return QStringLiteral("inactive");
    case 1:
        return QStringLiteral("active");
    default:
        return QStringLiteral("unknown");
    }
}

QString TKIVXMLExport::BuildDocument(const TPlayerList* players, const THeaderOptions& header,
                                     const TBorderOptions& border, const QString& dateAndTime) {
    const QString documentInformation = Element(
        "documentinformation",
        Lines({Element("title", "XMLExport from Palvane"), Element("type", "players"),
               Element("visual",
                       Lines({Element("css", Lines({Element("cssfile", CssText),
                                                    Element("colorscheme", "Dark_Blue")})),
                              Element("headeroptions", HeaderOptionsBlock(header, border))})),
               Element("created", Lines({Element("date-and-time", dateAndTime),
                                         Element("generator", "Palvane - beta version")}))}));
    return Lines({"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>",
                  Element("document", Lines({documentInformation,
                                             Element("players", PlayerBlocks(players))}))});
}

void TKIVXMLExport::Export(const TPlayerList* players, const THeaderOptions& header,
                           const TBorderOptions& border, const QString& fileName) {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    const QString dateAndTime = locale.toString(now.date(), QLocale::ShortFormat) +
                                QLatin1Char(' ') + locale.toString(now.time(), QLocale::LongFormat);
    const QString document = BuildDocument(players, header, border, dateAndTime);
    ExportFile::Write(fileName, ExportFile::ToLatin1Xml(document + QStringLiteral("\r\n")));
}
