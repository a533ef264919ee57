/*
 * Reads and writes the player grid's column layout as a small XML file. ReadLayout turns the
 * document's /columns children into column records. Every column needs integer id, position and
 * width attributes, and one bad value rejects the whole layout. ReadColumnLayout tries the layout
 * file of the given kind first and falls back to the default file when that file is missing or
 * rejected. WriteColumnLayout builds the XML text by hand, one line per column with escaped
 * attributes and CRLF line ends, and writes it through ExportFile after creating the folder.
 */
#include "exchange/Settings.h"

#include "app/Paths.h"
#include "exchange/ExportFile.h"
#include "model/PlayerField.h"
#include "platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Fills the list from a layout document; false when the document is no layout.
bool ReadLayout(const TXmlDocument& doc, TColumnList& list) {
    // Cleared here and again on a bad column, so a rejected document never leaves a partial layout
    // in the list.
    list.clear();
    const TXmlNode columns = doc.SelectSingleNode(QStringLiteral("/columns"));
    // A document without a columns root is not a layout, so the caller falls back to the default
    // file.
    if (columns.IsNull())
        return false;
    // Columns beyond the grid's fields are left unread: a file of thousands would make
    // every start build (and every save write) thousands of columns.
    for (TXmlNode node = columns.FirstChild(); !node.IsNull() && int(list.size()) < GridFieldCount;
         node = node.NextSibling()) {
        // Only element children count toward the GridFieldCount limit; text and comment nodes
        // between them are passed over.
        if (!node.IsElement())
            continue;
        auto column = std::make_unique<TColumnData>();
        bool idOk = false, positionOk = false, widthOk = false;
        column->id = node.Attribute(QStringLiteral("id")).toInt(&idOk);
        column->position = node.Attribute(QStringLiteral("position")).toInt(&positionOk);
        column->width = node.Attribute(QStringLiteral("width")).toInt(&widthOk);
        // A single unreadable number discards every column read so far, so the grid never gets
        // half a layout.
        if (!idOk || !positionOk || !widthOk) {
            list.clear();
            return false;
        }
        column->visible = node.Attribute(QStringLiteral("visible"));
        column->text = node.Attribute(QStringLiteral("text"));
        column->alignment = node.Attribute(QStringLiteral("alignment"));
        column->sorted = node.Attribute(QStringLiteral("sorted"));
        list.push_back(std::move(column));
    }
    return true;
}

// A caption may hold any character; these would end the attribute or the markup, and a
// reader turns a plain tab or line break in an attribute into a blank.
QString AttributeText(QString text) {
    // The ampersand must be replaced first; otherwise the ampersands of the entities added after
    // it would be escaped again, giving "&amp;lt;" for "<". Single quotes and ">" may stay, since
    // the value is always written in double quotes.
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"))
        .replace(QLatin1Char('\t'), QLatin1String("&#9;"))
        .replace(QLatin1Char('\n'), QLatin1String("&#10;"))
        .replace(QLatin1Char('\r'), QLatin1String("&#13;"));
}

} // namespace

QString TSettings::LayoutFile(const QString& kind) {
    // The data root is joined without a separator, so its path must end with one; the kind "user"
    // gives "Data/xml/MVPGSuser.xml" below it.
    return TPaths::DataRoot() + QStringLiteral("Data/xml/MVPGS%1.xml").arg(kind);
}

QString TSettings::DefaultLayoutFile() {
    return LayoutFile(QStringLiteral("Default"));
}

void TSettings::ReadColumnLayout(TColumnList& list, const QString& kind) {
    list.clear();
    const QString userFile = LayoutFile(kind);
    // The existence check sends a missing user file straight to the default. When the default is
    // also unreadable, ReadLayout leaves the list empty.
    if (QFile::exists(userFile) && ReadLayout(TXmlDocument::LoadFile(userFile), list))
        return;
    ReadLayout(TXmlDocument::LoadFile(DefaultLayoutFile()), list);
}

void TSettings::WriteColumnLayout(const TColumnList& list, const QString& kind) {
    const QLatin1String lineEnd("\r\n");
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" "
                                  "standalone=\"yes\"?>") +
                   lineEnd + QStringLiteral("<columns>") + lineEnd;
    for (const auto& column : list) {
        // Only the exact text "0" counts as hidden. Such a column is written with position 100
        // whatever its stored position, so a hidden column at position 3 is written as "100".
        const QString position = column->visible == QLatin1String("0")
                                     ? QStringLiteral("100")
                                     : QString::number(column->position);
        // The numbers go in as written; only the free-text attributes are escaped.
        text += QStringLiteral("  <column id=\"%1\" position=\"%2\" visible=\"%3\" text=\"%4\" "
                               "width=\"%5\" alignment=\"%6\" sorted=\"%7\"></column>")
                    .arg(QString::number(column->id), position, AttributeText(column->visible),
                         AttributeText(column->text), QString::number(column->width),
                         AttributeText(column->alignment), AttributeText(column->sorted)) +
                lineEnd;
    }
    text += QStringLiteral("</columns>") + lineEnd;
    const QString fileName = LayoutFile(kind);
    // The folder may not exist before the first save.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    // The declaration names ISO-8859-1, so the text is written through the Latin-1 XML conversion.
    ExportFile::Write(fileName, ExportFile::ToLatin1Xml(text));
}
