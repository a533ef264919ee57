/*
 * Builds the grid's printable phone list as one HTML string and writes it to a file. Html puts
 * together a fixed head with two CSS classes, a header row of five captions and one row per
 * player, in the order the vector gives. The helpers in the anonymous namespace append each cell.
 * FileName places the page in the data root, and Write encodes what Html returns as UTF-8 and
 * hands it to TSafeFileWriter.
 */
#include "management/PlayerGridPrintPage.h"

#include "app/Paths.h"
#include "model/PlayerInfo.h"
#include "platform/SafeFileWriter.h"

#include <QStringList>

namespace {

// Every line of the page ends in CR LF, both in the joined head and in each cell the helpers
// append.
const QString kEol = QStringLiteral("\r\n");

// Values come from the database: escaped, so a name can never add markup or script.
void AddCell(QString& page, const QString& value) {
    page += QStringLiteral("        <td class=\"regular\">") + kEol + value.toHtmlEscaped() +
            QStringLiteral("        </td>") + kEol;
}

// Header cells get bold white text on a black background from the header class; they receive only
// the fixed captions that Html passes.
void AddHeaderCell(QString& page, const QString& caption) {
    page += QStringLiteral("        <td bgcolor=\"#000000\" class=\"header\"><b>") + caption +
            QStringLiteral("</b></td>") + kEol;
}

} // namespace

QString TPlayerGridPrintPage::Html(const std::vector<const TPlayerInfo*>& players) {
    const QStringList head = {
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"),
        QStringLiteral("  <style type=\"text/css\">"),
        QStringLiteral("    .header { font-weight: bold; font-family: Arial, Helvetica, "
                       "sans-serif; font-size: 12px; color: #FFFFFF; margin-bottom: 1px; }"),
        QStringLiteral("    .regular { font-weight: normal; font-family: Arial, Helvetica, "
                       "sans-serif; font-size: 10px; color: #000000; margin-bottom: 1px; }"),
        QStringLiteral("  </style>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral(
            "    <table border=\"0\" cellspacing=\"0\" cellpadding=\"2\" width=\"500\">"),
        QStringLiteral("      <tr>"),
    };
    // join puts CR LF between the head lines, and the trailing kEol ends the last one, which opens
    // the row the five header cells fill.
    QString page = head.join(kEol) + kEol;
    for (const char* caption : {"Nr.", "Name", "Phonenumber", "Cellularphone", "Email"})
        AddHeaderCell(page, QString::fromLatin1(caption));
    page += QStringLiteral("      </tr>") + kEol;

    // An empty vector still gives a whole page: the head, the header row and a closed table with
    // no player rows. Each pointer is dereferenced, so none may be null.
    for (const TPlayerInfo* player : players) {
        page += QStringLiteral("      <tr>") + kEol;
        AddCell(page, QString::number(player->player_number));
        // First and last name share one cell, with a single space between them even when one of
        // them is empty.
        AddCell(page, player->name_first + QLatin1Char(' ') + player->name_last);
        AddCell(page, player->default_phonenumber);
        AddCell(page, player->default_cellularphone);
        AddCell(page, player->default_emailaddress);
        page += QStringLiteral("      </tr>") + kEol;
    }
    page += QStringLiteral("    </table>") + kEol + QStringLiteral("  </body>") + kEol +
            QStringLiteral("</html>") + kEol;
    return page;
}

QString TPlayerGridPrintPage::FileName() {
    return TPaths::DataRoot() + "~print.html";
}

void TPlayerGridPrintPage::Write(const QString& fileName,
                                 const std::vector<const TPlayerInfo*>& players) {
    // The whole page is built in memory before anything is written, and the UTF-8 bytes match the
    // charset that the head declares.
    TSafeFileWriter::WriteFile(fileName, Html(players).toUtf8());
}
