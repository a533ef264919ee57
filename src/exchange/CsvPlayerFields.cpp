/*
 * Maps the columns of an imported CSV file to player fields and turns their cells into field
 * values. Map reduces each caption to a key with CaptionKey, which cleans the text with PlainText
 * and then folds it with Folded. It tries that key first against the user's remembered choices and
 * then against the caption lists in kFields. MemoryText and ParseMemory carry the remembered
 * choices to and from one text. ParseDate, SlashOrders, PositionCode and GenderCode read single
 * cells once the mapping is fixed.
 */
#include "exchange/CsvPlayerFields.h"

#include "exchange/CsvWriter.h"
#include "model/PlayerInfo.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace {

struct TFieldInfo {
    TCsvPlayerFields::TField field;
    const char* name;
    // Caption keys (CaptionKey) that name the field; the first is the grid's own caption.
    std::initializer_list<const char*> captions;
};

// Entry i must hold field i, because Name indexes this array by the field's value. ForCaption
// takes the first entry whose list holds the key, so a key listed twice goes to the earlier field.
const std::array<TFieldInfo, TCsvPlayerFields::FieldCount> kFields = {{
    {TCsvPlayerFields::Ignore, "ignore", {}},
    {TCsvPlayerFields::FirstName, "First name", {"firstname", "givenname", "forename", "first"}},
    {TCsvPlayerFields::MiddleName, "Middle name", {"middlename", "middle"}},
    {TCsvPlayerFields::LastName, "Last name", {"lastname", "surname", "familyname", "last"}},
    {TCsvPlayerFields::NickName, "Nickname", {"nickname", "nick"}},
    {TCsvPlayerFields::Number,
     "Number",
     {"#", "number", "no", "nr", "shirtnumber", "jerseynumber", "playernumber"}},
    {TCsvPlayerFields::Position, "Position", {"position", "pos"}},
    {TCsvPlayerFields::Street,
     "Street",
     {"street", "address", "streetaddress", "address1", "addressline1"}},
    {TCsvPlayerFields::ZipCode, "Zip code", {"zipcode", "zip", "postcode", "postalcode"}},
    {TCsvPlayerFields::State, "State", {"state", "region", "province", "county"}},
    {TCsvPlayerFields::City, "City", {"city", "town"}},
    {TCsvPlayerFields::Country, "Country", {"country", "nation"}},
    {TCsvPlayerFields::Phone,
     "Phone",
     {"phone", "telephone", "phonenumber", "tel", "homephone", "landline"}},
    {TCsvPlayerFields::Mobile,
     "Mobile",
     {"cellularphone", "mobile", "cell", "cellphone", "cellular", "mobilephone", "mobilenumber"}},
    {TCsvPlayerFields::Email, "E-mail", {"email", "emailaddress", "mail"}},
    {TCsvPlayerFields::BirthDate,
     "Birth date",
     {"birthday", "dateofbirth", "birthdate", "dob", "born"}},
    {TCsvPlayerFields::BirthYear, "Year of birth", {"yearofbirth", "birthyear"}},
    {TCsvPlayerFields::BirthMonth, "Month of birth", {"monthofbirth", "birthmonth"}},
    {TCsvPlayerFields::BirthDay, "Day of birth", {"dayofbirth"}},
    {TCsvPlayerFields::Gender, "Gender", {"gender", "sex"}},
    {TCsvPlayerFields::Team, "Team", {"team", "teamname", "squad"}},
}};

// True for C0 controls below 0x20, for DEL and for the range 0x80 to 0x9F; PlainText turns these
// into spaces.
bool ControlCharacter(QChar ch) {
    const char16_t c = ch.unicode();
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

} // namespace

QString TCsvPlayerFields::Name(TField field) {
    if (field < 0 || field >= FieldCount)
        return QString();
    return QString::fromLatin1(kFields[field].name);
}

QString TCsvPlayerFields::CaptionKey(const QString& caption) {
    QString key;
    // Example: " E-Mail " becomes "e-mail" after PlainText and Folded, then "email" once the
    // hyphen is dropped, which matches the E-mail entry.
    for (const QChar ch : Folded(PlainText(caption)))
        if (!ch.isSpace() && ch != QLatin1Char('.') && ch != QLatin1Char('-') &&
            ch != QLatin1Char('_'))
            key += ch;
    return key;
}

TCsvPlayerFields::TField TCsvPlayerFields::ForCaption(const QString& caption) {
    const QString key = CaptionKey(caption);
    if (key.isEmpty())
        return Ignore;
    for (const TFieldInfo& info : kFields)
        for (const char* known : info.captions)
            if (key == QLatin1String(known))
                return info.field;
    return Ignore;
}

// Example: captions "Surname" and "Last name", with "lastname" remembered as Ignore. The memory
// round settles column 1 as Ignore, and the caption round gives LastName to column 0.
QList<TCsvPlayerFields::TField> TCsvPlayerFields::Map(const QStringList& captions,
                                                      const QHash<QString, TField>& remembered) {
    QList<TField> fields(captions.size(), Ignore);
    // decided marks columns settled in an earlier round. taken marks fields already given to a
    // column, so each field fills at most one column.
    QList<bool> decided(captions.size(), false);
    QList<bool> taken(FieldCount, false);
    // Two rounds: what the user chose before ("ignore" too) wins over what the captions
    // suggest.
    for (const bool fromMemory : {true, false})
        for (qsizetype column = 0; column < captions.size(); ++column) {
            if (decided[column])
                continue;
            const QString key = CaptionKey(captions[column]);
            if (fromMemory && !remembered.contains(key))
                continue;
            const TField field = fromMemory ? remembered.value(key) : ForCaption(captions[column]);
            // A remembered value outside the enum, or a field already taken by an earlier column,
            // leaves the column undecided, so the caption round may still fill it.
            if (field > Ignore && field < FieldCount && !taken[field]) {
                fields[column] = field;
                taken[field] = true;
                decided[column] = true;
            } else if (field == Ignore && fromMemory) {
                // Marking a remembered Ignore as decided stops the caption round from guessing a
                // field for that column.
                decided[column] = true;
            }
        }
    return fields;
}

QString TCsvPlayerFields::MemoryText(const QHash<QString, TField>& remembered) {
    QStringList entries;
    // An empty key or a key with a line break is kept out: ParseMemory splits on line breaks and
    // needs text before the '='.
    for (auto it = remembered.cbegin(); it != remembered.cend(); ++it)
        if (!it.key().isEmpty() && !it.key().contains(QLatin1Char('\n')) &&
            !it.key().contains(QLatin1Char('=')))
            entries += it.key() + QLatin1Char('=') + QString::number(int(it.value()));
    entries.sort();
    return entries.join(QLatin1Char('\n'));
}

QHash<QString, TCsvPlayerFields::TField> TCsvPlayerFields::ParseMemory(const QString& text) {
    QHash<QString, TField> remembered;
    for (const QString& entry : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // With no '=' this is -1, and the whole entry is tried as a number; the equals > 0 test
        // below rejects it, as it does an entry with an empty key.
        const qsizetype equals = entry.lastIndexOf(QLatin1Char('='));
        bool ok = false;
        const int field = entry.mid(equals + 1).toInt(&ok);
        // Example: "firstname=1" gives key "firstname" and FirstName; "team=99" is dropped as out
        // of range.
        if (equals > 0 && ok && field >= Ignore && field < FieldCount)
            remembered.insert(entry.left(equals), TField(field));
    }
    return remembered;
}

QString TCsvPlayerFields::PlainText(const QString& cell) {
    QString text = cell;
    // Example: "'=A1" becomes "=A1", but "'abc" keeps its apostrophe because "abc" does not look
    // like a formula.
    if (text.startsWith(QLatin1Char('\'')) && TCsvWriter::LooksLikeFormula(text.mid(1)))
        text.remove(0, 1);
    // Looked for first: a text without one is not copied.
    if (std::any_of(text.cbegin(), text.cend(), ControlCharacter))
        for (QChar& ch : text)
            if (ControlCharacter(ch))
                ch = QLatin1Char(' ');
    return text.trimmed();
}

QString TCsvPlayerFields::Folded(const QString& text) {
    // Plain ASCII has nothing to decompose and folds as it lowers.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() < 0x80; }))
        return text.toLower().simplified();
    // NFKD splits an accented letter into its base letter and a combining mark, and the loop drops
    // the marks, so "Müller" folds to "muller".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar ch : decomposed)
        if (ch.category() != QChar::Mark_NonSpacing)
            folded += ch;
    return folded.toCaseFolded().simplified();
}

namespace {

// The patterns are anchored, so a date with extra text or a two-digit year matches none of them.
const QRegularExpression kIsoDate(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
const QRegularExpression kDottedDate(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
const QRegularExpression kSlashDate(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));

} // namespace

TCsvPlayerFields::TDateResult TCsvPlayerFields::ParseDate(const QString& text, TDateOrder order,
                                                          int& year, int& month, int& day) {
    if (text.isEmpty())
        return DateEmpty;
    QRegularExpressionMatch match;
    if ((match = kIsoDate.match(text)).hasMatch()) {
        year = match.captured(1).toInt();
        month = match.captured(2).toInt();
        day = match.captured(3).toInt();
    } else if ((match = kDottedDate.match(text)).hasMatch()) {
        day = match.captured(1).toInt();
        month = match.captured(2).toInt();
        year = match.captured(3).toInt();
    } else if ((match = kSlashDate.match(text)).hasMatch()) {
        const int first = match.captured(1).toInt();
        const int second = match.captured(2).toInt();
        day = order == DayFirst ? first : second;
        month = order == DayFirst ? second : first;
        year = match.captured(3).toInt();
    } else {
        return DateBadFormat;
    }
    // Example: "2010-02-30" matches the ISO pattern but is no calendar date, so it gives
    // DateImpossible; "2010/02/03" matches no pattern, so it gives DateBadFormat.
    return QDate::isValid(year, month, day) && year > 0 ? DateOk : DateImpossible;
}

void TCsvPlayerFields::SlashOrders(const QString& text, bool& dayFirst, bool& monthFirst) {
    int year = 0, month = 0, day = 0;
    // The pattern test keeps ISO and dotted dates out, which ParseDate would accept. Example:
    // "13/04/2010" gives dayFirst only, "04/13/2010" gives monthFirst only, and "03/04/2010" gives
    // both.
    dayFirst = kSlashDate.match(text).hasMatch() &&
               ParseDate(text, DayFirst, year, month, day) == DateOk;
    monthFirst = kSlashDate.match(text).hasMatch() &&
                 ParseDate(text, MonthFirst, year, month, day) == DateOk;
}

// Returns the first code, from 0, whose position text matches ignoring letter case; the text is
// neither trimmed nor folded here.
int TCsvPlayerFields::PositionCode(const QString& text) {
    for (int code = 0; code < TPlayerInfo::PositionCount; ++code)
        if (text.compare(TPlayerInfo::PositionText(code), Qt::CaseInsensitive) == 0)
            return code;
    return -1;
}

int TCsvPlayerFields::GenderCode(const QString& text) {
    // Folding lets "M" or "MALE" with stray spaces match.
    const QString folded = Folded(text);
    if (folded == QLatin1String("male") || folded == QLatin1String("m"))
        return 0;
    if (folded == QLatin1String("female") || folded == QLatin1String("f"))
        return 1;
    return -1;
}
