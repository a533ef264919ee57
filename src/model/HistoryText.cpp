/*
 * Turns recorded history entries into display lines and a table. Lines converts an entry's stored
 * time to local text and gives one line per changed field, or one Deed line when the entry has no
 * fields. A field's caption comes from FieldCaption: a fixed caption table, else the column name
 * made readable, prefixed by the kind of row RowName finds. Lines over a list joins these in entry
 * order, and Table puts a header row above one row per line.
 */
#include "model/HistoryText.h"

#include <QDateTime>
#include <QHash>

namespace {

// Captions for known column names, built once on first use; several columns share one caption, so
// "Phone" stands for both default_phonenumber and contact_default_phone.
const QHash<QString, QString>& Captions() {
    static const QHash<QString, QString> captions = {
        {QStringLiteral("name_first"), QStringLiteral("First name")},
        {QStringLiteral("name_middle"), QStringLiteral("Middle name")},
        {QStringLiteral("name_last"), QStringLiteral("Last name")},
        {QStringLiteral("name_nick"), QStringLiteral("Nickname")},
        {QStringLiteral("age_year"), QStringLiteral("Birth year")},
        {QStringLiteral("age_month"), QStringLiteral("Birth month")},
        {QStringLiteral("age_day"), QStringLiteral("Birth day")},
        {QStringLiteral("address_street"), QStringLiteral("Street")},
        {QStringLiteral("address_zipcode"), QStringLiteral("Zip code")},
        {QStringLiteral("address_state"), QStringLiteral("State")},
        {QStringLiteral("address_city"), QStringLiteral("City")},
        {QStringLiteral("address_country"), QStringLiteral("Country")},
        {QStringLiteral("player_position"), QStringLiteral("Position")},
        {QStringLiteral("player_number"), QStringLiteral("Number")},
        {QStringLiteral("gender"), QStringLiteral("Gender")},
        {QStringLiteral("currentlyactive"), QStringLiteral("Active")},
        {QStringLiteral("default_teamid"), QStringLiteral("Default team")},
        {QStringLiteral("default_phonenumber"), QStringLiteral("Phone")},
        {QStringLiteral("default_emailaddress"), QStringLiteral("E-mail")},
        {QStringLiteral("default_cellularphone"), QStringLiteral("Cellular")},
        {QStringLiteral("default_picture"), QStringLiteral("Picture")},
        {QStringLiteral("timecreated"), QStringLiteral("Created")},
        {QStringLiteral("teamname"), QStringLiteral("Team name")},
        {QStringLiteral("teamsubname"), QStringLiteral("Team subname")},
        {QStringLiteral("name_official"), QStringLiteral("Official name")},
        {QStringLiteral("name_abbreviation"), QStringLiteral("Abbreviation")},
        {QStringLiteral("name_fan"), QStringLiteral("Fan name")},
        {QStringLiteral("contact_default_phone"), QStringLiteral("Phone")},
        {QStringLiteral("contact_default_cellular"), QStringLiteral("Cellular")},
        {QStringLiteral("contact_default_email"), QStringLiteral("E-mail")},
        {QStringLiteral("content"), QStringLiteral("Contact")},
        {QStringLiteral("comment"), QStringLiteral("Comment")},
        {QStringLiteral("description"), QStringLiteral("Description")},
    };
    return captions;
}

// What a row of the table is to the user, before its field.
QString RowName(const QString& table) {
    // Contact and picture rows are known by their own table or a link table ending; memberships by
    // their one table. Any other table gives the empty text, which FieldCaption, Deed and Lines
    // read as no row name.
    if (table == QLatin1String("tblContact") || table.endsWith(QLatin1String("_x_Contact")))
        return QStringLiteral("Contact");
    if (table == QLatin1String("tblPictures") || table.endsWith(QLatin1String("_x_Picture")))
        return QStringLiteral("Picture");
    if (table == QLatin1String("tblPlayer_x_Team"))
        return QStringLiteral("Team");
    return QString();
}

// Both a null and an empty value show as "(empty)", so a line reads "Phone: (empty) → 555" rather
// than having a bare arrow.
QString Shown(const QString& value) {
    return value.isEmpty() ? QStringLiteral("(empty)") : value;
}

// A line without fields: what was done to what.
QString Deed(const THistoryEntry& entry) {
    // An erasure is described by its label alone, with no verb or row name.
    if (entry.action == QLatin1String("erase"))
        return entry.label;
    const QString what = RowName(entry.table_name);
    // Any action other than insert, delete and restore, update included, reads as "Changed".
    // Example: an insert on tblTeam_x_Contact labelled "E-mail" gives "Added contact E-mail"; an
    // update of tblPlayer without a label gives just "Changed".
    QString deed = entry.action == QLatin1String("insert")    ? QStringLiteral("Added")
                   : entry.action == QLatin1String("delete")  ? QStringLiteral("Removed")
                   : entry.action == QLatin1String("restore") ? QStringLiteral("Restored")
                                                              : QStringLiteral("Changed");
    if (!what.isEmpty())
        deed += QLatin1Char(' ') + what.toLower();
    if (!entry.label.isEmpty())
        deed += QStringLiteral(" ") + entry.label;
    return deed;
}

} // namespace

QString THistoryText::TLine::Text() const {
    return QStringLiteral("%1 · %2 · %3").arg(when, who, change);
}

QString THistoryText::LocalTime(const QString& stored) {
    QDateTime moment = QDateTime::fromString(stored, Qt::ISODate);
    // Text that does not parse as ISO 8601 is returned unchanged, so an empty or malformed stored
    // time still shows as it was stored.
    if (!moment.isValid())
        return stored;
    return moment.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString THistoryText::FieldCaption(const QString& table, const QString& field) {
    // Unknown columns get underscores turned to spaces and the first letter raised: "shirt_size"
    // becomes "Shirt size".
    QString caption = Captions().value(field);
    if (caption.isEmpty()) {
        caption = QString(field).replace(QLatin1Char('_'), QLatin1Char(' '));
        if (!caption.isEmpty())
            caption[0] = caption[0].toUpper();
    }
    const QString row = RowName(table);
    // The row name is prefixed unless it equals the caption (compared before lowering): tblContact
    // "comment" gives "Contact comment", while tblContact "content" stays "Contact".
    if (!row.isEmpty() && row != caption)
        caption = row + QLatin1Char(' ') + caption.toLower();
    return caption;
}

QList<THistoryText::TLine> THistoryText::Lines(const THistoryEntry& entry) {
    QList<TLine> lines;
    TLine line;
    line.when = LocalTime(entry.changed_at);
    line.who = entry.changed_by;
    // Without changed fields the line's field, caption and values stay empty; only when, who and
    // the deed are filled.
    if (entry.changes.isEmpty()) {
        line.change = Deed(entry);
        lines << line;
        return lines;
    }
    // A contact's or picture's row names its type in the label.
    const QString label = entry.label.isEmpty() || RowName(entry.table_name).isEmpty()
                              ? QString()
                              : QStringLiteral(" (%1)").arg(entry.label);
    // One TLine is reused: when and who stay fixed while each change overwrites the field parts
    // before a copy is appended. Example: tblPlayer_x_Contact labelled "Phone", content "" to
    // "555", gives "Contact (Phone): (empty) → 555".
    for (const THistoryEntry::TChange& change : entry.changes) {
        line.field = change.field;
        line.caption = FieldCaption(entry.table_name, change.field) + label;
        line.oldValue = change.oldValue;
        line.newValue = change.newValue;
        line.change = QStringLiteral("%1: %2 → %3")
                          .arg(line.caption, Shown(change.oldValue), Shown(change.newValue));
        lines << line;
    }
    return lines;
}

QList<THistoryText::TLine> THistoryText::Lines(const THistoryList& entries) {
    QList<TLine> lines;
    // Keeps entry order; each entry adds one line, or one per changed field.
    for (const THistoryEntry& entry : entries)
        lines += Lines(entry);
    return lines;
}

QList<QStringList> THistoryText::Table(const QList<TLine>& lines) {
    // The header is always the first row, so there is one row more than lines; the raw column name
    // in TLine::field is not exported, only its caption.
    QList<QStringList> rows{{QStringLiteral("Date"), QStringLiteral("User"),
                             QStringLiteral("Field"), QStringLiteral("Old value"),
                             QStringLiteral("New value"), QStringLiteral("Change")}};
    for (const TLine& line : lines)
        rows << QStringList{line.when,     line.who,      line.caption,
                            line.oldValue, line.newValue, line.change};
    return rows;
}
