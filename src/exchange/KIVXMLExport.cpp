/*
 * Builds the report data file: an XML-like text of CR-separated lines with a documentinformation
 * head (title, CSS, header and border options, creation time, database path) followed by one
 * player block per player. The small head is composed as nested strings by Element and Lines. The
 * player blocks go through TBlockWriter straight into the one document buffer, and both ways give
 * the same layout of open tag, CR, content, CR, close tag. Every player text value passes through
 * EscapeXmlText first. Export stamps the local time, adds the final CR LF and hands the text to
 * ExportFile for conversion and writing.
 */
#include "exchange/KIVXMLExport.h"

#include "exchange/ColorText.h"
#include "exchange/ExportFile.h"
#include "platform/PalvaneError.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Lines inside the document are separated by a bare CR; only the end of the file gets CR LF, which
// Export adds.
const QLatin1Char CR('\r');

// For example, Element("width", "2") gives "<width>", CR, "2", CR, "</width>". Attributes are
// pasted right after the tag name, so they must begin with a space.
QString Element(const QString& tag, const QString& content, const QString& attributes = {}) {
    return QLatin1Char('<') + tag + attributes + QLatin1Char('>') + CR + content + CR +
           QStringLiteral("</") + tag + QLatin1Char('>');
}

QString Lines(const QStringList& lines) {
    return lines.join(CR);
}

// True is written as "-1" and false as "0"; the leading space lets the attribute follow the tag
// name inside Element.
QString VisibleAttribute(bool visible) {
    return QStringLiteral(" visible=\"%1\"").arg(visible ? "-1" : "0");
}

// Style indexes the table, and a value past its end, such as 9, falls back to index 0, "solid".
QString BorderStyleText(quint8 style) {
    static const char* const Styles[] = {"solid",      "dash",  "dot",        "dashdot",
                                         "dashdotdot", "clear", "insideframe"};
    return QString::fromLatin1(style < std::size(Styles) ? Styles[style] : Styles[0]);
}

// Alignment 1 is right and 2 is center, and any other value is left; Style 1 is bold and 2 is
// italic, and any other value is normal. The border and text elements carry their visibility as an
// attribute, not as a child.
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

// Built once at program start; the tab after background-color is part of the written text.
const QString CssText =
    Lines({"body{", "background-color:\t#000000;", "}", ".namefields {", "font-family: Arial;",
           "font-size: 10pt;", "font-weight: bold;", "color: white;", "}", "td, .small{",
           "font-family: Tahoma, Verdana;", "font-size: 8pt;", "color: #EFEFEF;", "}",
           ".kiv_default{", "font-weight: bold;", "color: white;", "}"});

// The values of one player block as they are written.
struct TPlayerValues {
    // The fields must stay in the order ValuesOf lists its values: the braced initialisation there
    // is positional, so moving a field here shifts every later value into the wrong element.
    QString firstname, middlename, lastname, nickname;
    QString street, zipcode, state, city, country;
    QString phonenumber, email, cellularphone;
    QString dateofbirth, status, number, picture, id, defaultteamid;
    QString teamname, teamsubname;
};

TPlayerValues ValuesOf(const TPlayerInfo& player,
                       const QHash<int, TKIVXMLExport::TTeamNames>& teams) {
    // QHash::value returns a default-constructed TTeamNames for an id not in the map, so such a
    // player gets empty team names.
    const TKIVXMLExport::TTeamNames team = teams.value(player.default_teamid);
    // Texts taken from the record are escaped; the date, status and numbers are produced here and
    // written unescaped.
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
            QString::number(player.default_teamid),
            EscapeXmlText(team.name),
            EscapeXmlText(team.subName)};
}

// Stands in for an empty list, so the templates always find a player block.
TPlayerValues PlaceholderValues() {
    // Every other value stays empty; id "-1" is the value ReadPlayers skips when it reads the ids
    // back.
    TPlayerValues values;
    values.number = QStringLiteral("0");
    values.id = QStringLiteral("-1");
    values.defaultteamid = QStringLiteral("-1");
    return values;
}

// Appends the same text Element and Lines build, into one buffer: a report holds
// thousands of players, and the nested temporaries cost more than the writing.
class TBlockWriter {
public:
    // Keeps only a reference, so the buffer must outlive the writer.
    explicit TBlockWriter(QString& out) : m_out(out) {}
    void Open(QLatin1StringView tag) {
        m_out += QLatin1Char('<');
        m_out += tag;
        m_out += QLatin1Char('>');
        m_out += CR;
    }
    // The CR comes before the closing tag, which is why Group and the callers put a CR only
    // between siblings and never after the last one.
    void Close(QLatin1StringView tag) {
        m_out += CR;
        m_out += QLatin1String("</");
        m_out += tag;
        m_out += QLatin1Char('>');
    }
    void Leaf(QLatin1StringView tag, const QString& value) {
        Open(tag);
        m_out += value;
        Close(tag);
    }
    // Between two sibling elements.
    void Next() { m_out += CR; }
    // An element holding leaves, one per line.
    void Group(QLatin1StringView tag,
               std::initializer_list<std::pair<QLatin1StringView, const QString*>> leaves) {
        // With two leaves a and b this yields "<g>", CR, "<a>", CR, value, CR, "</a>", CR, "<b>"
        // and so on, the same text Element and Lines would give.
        Open(tag);
        bool first = true;
        for (const auto& [leafTag, value] : leaves) {
            if (!first)
                Next();
            first = false;
            Leaf(leafTag, *value);
        }
        Close(tag);
    }

private:
    QString& m_out;
};

void AppendPlayerBlock(QString& out, const TPlayerValues& v) {
    TBlockWriter w(out);
    // The groups are separated by Next, because each Close ends without a line break.
    w.Open("player"_L1);
    w.Group("name"_L1, {{"firstname"_L1, &v.firstname},
                        {"middlename"_L1, &v.middlename},
                        {"lastname"_L1, &v.lastname},
                        {"nickname"_L1, &v.nickname}});
    w.Next();
    w.Group("address"_L1, {{"street"_L1, &v.street},
                           {"zipcode"_L1, &v.zipcode},
                           {"state"_L1, &v.state},
                           {"city"_L1, &v.city},
                           {"country"_L1, &v.country}});
    w.Next();
    w.Group("contact"_L1, {{"phonenumber"_L1, &v.phonenumber},
                           {"email"_L1, &v.email},
                           {"cellularphone"_L1, &v.cellularphone}});
    w.Next();
    // The importer takes group index 3 and leaf index 4, counted from zero, so information must
    // stay the fourth group and id its fifth leaf.
    w.Group("information"_L1, {{"dateofbirth"_L1, &v.dateofbirth},
                               {"status"_L1, &v.status},
                               {"number"_L1, &v.number},
                               {"picture"_L1, &v.picture},
                               {"id"_L1, &v.id},
                               {"defaultteamid"_L1, &v.defaultteamid},
                               // after the id: readers find the id by its position
                               {"teamname"_L1, &v.teamname},
                               {"teamsubname"_L1, &v.teamsubname}});
    w.Close("player"_L1);
}

void AppendPlayerBlocks(QString& out, const TPlayerList* players, const TKIVXMLExport& exporter) {
    // A null or empty list still yields one block, so the players element is never empty; no
    // progress is reported for that block.
    if (players == nullptr || players->empty()) {
        AppendPlayerBlock(out, PlaceholderValues());
        return;
    }
    const qsizetype total = qsizetype(players->size());
    qsizetype done = 0;
    for (const auto& player : *players) {
        // blocks follow each other directly
        AppendPlayerBlock(out, ValuesOf(*player, exporter.Teams));
        // Reports each finished block, with total being the list size; done is handed to BlockDone
        // by reference.
        exporter.BlockDone(done, total);
    }
}

// Characters written as-is: ISO-8859-1 ones except the markup characters, the six
// letters that travel as references and the controls XML does not allow.
bool Plain(char16_t c) {
    // Below 0x20 only tab, LF and CR pass; every other control goes to the escaping path, which
    // drops it.
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r';
    switch (c) {
    case '&':
    case '<':
    case '>':
    case '"':
    case '\'':
    case 0xE5: // å ä ö Å Ä Ö
    case 0xE4:
    case 0xF6:
    case 0xC5:
    case 0xC4:
    case 0xD6:
        return false;
    default:
        // Any character above 0xFF is not plain and becomes a numeric reference.
        return c <= 0xFF;
    }
}
} // namespace

// A first scan looks for the first character that needs work, and when there is none the input is
// returned as it is. Otherwise plainFrom marks the start of the run of plain characters not yet
// copied. Each character that needs work first flushes that run, then appends its replacement.
QString EscapeXmlText(const QString& text) {
    QString escaped;
    qsizetype plainFrom = 0;
    qsizetype i = 0;
    while (i < text.size() && Plain(text.at(i).unicode()))
        ++i;
    if (i == text.size()) {
        escaped = text; // most values need nothing
    } else {
        // Leaves room for growth: an 80-character value reserves 80 + 10 + 16 = 106.
        escaped.reserve(text.size() + text.size() / 8 + 16);
        for (; i < text.size(); ++i) {
            const QChar ch = text.at(i);
            if (Plain(ch.unicode()))
                continue;
            // The slice runs from plainFrom up to just before i, so it also picks up the plain
            // prefix that the first scan skipped.
            escaped += QStringView(text).sliced(plainFrom, i - plainFrom);
            switch (ch.unicode()) {
            case '&':
                // After the reader undoes one level of escaping, the HTML still sees "&amp;" and
                // shows a plain ampersand.
                escaped += QLatin1String("&amp;amp;");
                break;
            case '<':
                escaped += QLatin1String("&amp;lt;");
                break;
            case '>':
                escaped += QLatin1String("&amp;gt;");
                break;
            case '"':
                escaped += QLatin1String("&amp;quot;");
                break;
            case '\'':
                escaped += QLatin1String("&amp;apos;");
                break;
            default: { // the six letters, and everything ISO-8859-1 cannot hold
                char32_t code = ch.unicode();
                // A valid surrogate pair becomes one code point, and i moves onto its low half. A
                // lone surrogate, a disallowed control, U+FFFE or U+FFFF breaks out of the switch
                // with nothing appended, and plainFrom then skips it.
                if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                    code = QChar::surrogateToUcs4(ch, text.at(++i));
                else if (code < 0x20 || ch.isSurrogate() || code == 0xFFFE || code == 0xFFFF)
                    break; // no character of XML: left out
                // Decimal, padded to at least four digits: 0xC5 = 197 becomes "&amp;#0197;", and a
                // code point of 128512 keeps all six digits.
                escaped += QStringLiteral("&amp;#%1;")
                               .arg(static_cast<uint>(code), 4, 10, QLatin1Char('0'));
            }
            }
            // After a pair, i already sits on the low half, so both halves are skipped.
            plainFrom = i + 1;
        }
        // Copies the last run of plain characters, or nothing when the value ended in a replaced
        // character.
        escaped += QStringView(text).sliced(plainFrom);
    }
    // The cheap '_' test spares most values the case-insensitive search.
    if (escaped.contains(u'_') &&
        escaped.contains(QLatin1String("RESERVED_"), Qt::CaseInsensitive)) {
        // Runs after escaping and ignores case, so "Reserved_City" anywhere in the value is
        // removed too; other RESERVED_ texts stay.
        escaped.remove(QLatin1String("RESERVED_CITY"), Qt::CaseInsensitive);
        escaped.remove(QLatin1String("RESERVED_COUNTRY"), Qt::CaseInsensitive);
    }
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

// A default-constructed exporter has an empty DatabaseFile and Teams, so the database element is
// empty and every team name is blank.
QString TKIVXMLExport::BuildDocument(const TPlayerList* players, const THeaderOptions& header,
                                     const TBorderOptions& border, const QString& dateAndTime) {
    return TKIVXMLExport().Document(players, header, border, dateAndTime);
}

QString TKIVXMLExport::Document(const TPlayerList* players, const THeaderOptions& header,
                                const TBorderOptions& border, const QString& dateAndTime) const {
    // The head is small and built by nested Element calls; its title, type, color scheme and
    // generator texts are fixed.
    const QString documentInformation = Element(
        "documentinformation",
        Lines({Element("title", "XMLExport from Palvane"), Element("type", "players"),
               Element("visual",
                       Lines({Element("css", Lines({Element("cssfile", CssText),
                                                    Element("colorscheme", "Dark_Blue")})),
                              Element("headeroptions", HeaderOptionsBlock(header, border))})),
               Element("created", Lines({Element("date-and-time", dateAndTime),
                                         Element("generator", "Palvane - beta version")})),
               // Escaped once: the path is read back as it is, not shown.
               Element("database", DatabaseFile.toHtmlEscaped())}));
    // The player blocks are most of the text: written straight into the one buffer, with
    // room for the line end the file adds, so the text is never copied whole.
    QString document;
    // Estimates 700 characters per player block, plus 256 for the declaration, the wrapper tags
    // and the line end. For 1000 players this reserves the head's size plus 700,256.
    document.reserve(documentInformation.size() + 256 +
                     (players != nullptr ? qsizetype(players->size()) * 700 : 700));
    document += QLatin1String("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>");
    TBlockWriter w(document);
    // The declaration has no CR of its own; Next puts one after it before the document element
    // opens.
    w.Next();
    w.Open("document"_L1);
    // The head is pasted whole right after the document tag's CR, and Next then separates it from
    // the players element.
    document += documentInformation;
    w.Next();
    w.Open("players"_L1);
    AppendPlayerBlocks(document, players, *this);
    w.Close("players"_L1);
    w.Close("document"_L1);
    return document;
}

void TKIVXMLExport::Export(const TPlayerList* players, const THeaderOptions& header,
                           const TBorderOptions& border, const QString& fileName) {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    // The local date in the locale's short format and the local time in its long format, joined by
    // one space.
    const QString dateAndTime = locale.toString(now.date(), QLocale::ShortFormat) +
                                QLatin1Char(' ') + locale.toString(now.time(), QLocale::LongFormat);
    QString document = Document(players, header, border, dateAndTime);
    // Appended here, so Document and BuildDocument return the text without the line end.
    document += QLatin1String("\r\n");
    // ExportFile::ToLatin1Xml turns the text into bytes before ExportFile::Write puts them in
    // fileName.
    ExportFile::Write(fileName, ExportFile::ToLatin1Xml(document));
}
