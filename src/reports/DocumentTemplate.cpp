/*
 * Parses one line of the template list into a date, an optional folder and a file name, and judges
 * whether those names may become files. Each accessor matches the line again with the shared
 * pattern. Names() is the text after "yyyy-mm-dd ", and a backslash separates the folder from the
 * file. IsSafe and IsPlainName refuse path characters, hidden characters, non-composed forms and
 * whatever ICU's spoof checker flags. LookalikeKey gives the ICU skeleton, case-folded, so that
 * names which look alike compare equal.
 */
#include "reports/DocumentTemplate.h"

#include <QRegularExpression>

#include <unicode/uspoof.h>

#include <memory>

namespace {

// "yyyy-mm-dd " and the names.
const QRegularExpression& LinePattern() {
    // Anchored at both ends, so the whole line must fit. DotMatchesEverything lets the names part
    // take any character, including a line break.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2}) (.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

struct CloseChecker {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

// ICU's check of names that pose as others: scripts mixed the way lookalikes are made,
// marks hidden by the letter under them, digits of several systems.
const USpoofChecker* SpoofChecker() {
    // Built once, on first use. If ICU reports a failure it stays null: IsPlainName then refuses
    // every name, and LookalikeKey compares by case folding alone.
    static const std::unique_ptr<USpoofChecker, CloseChecker> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, CloseChecker> made(uspoof_open(&status));
        uspoof_setChecks(made.get(),
                         USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS |
                             USPOOF_HIDDEN_OVERLAY,
                         &status);
        uspoof_setRestrictionLevel(made.get(), USPOOF_MODERATELY_RESTRICTIVE);
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return checker.get();
}

bool HasHiddenCharacters(const QString& name) {
    // toUcs4 makes a surrogate pair one code point, so a letter outside the basic plane is judged
    // by its own category.
    for (const char32_t c : name.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            // Any whitespace other than the plain blank counts as hidden, for example a tab or a
            // no-break space.
            if (QChar::isSpace(c) && c != U' ')
                return true;
        }
    }
    return false;
}

} // namespace

QString TDocumentTemplate::Names() const {
    const QRegularExpressionMatch match = LinePattern().match(Line);
    return match.hasMatch() ? match.captured(4) : QString();
}

QString TDocumentTemplate::Folder() const {
    const QString names = Names();
    // The first backslash separates the folder. A line without one has an empty folder.
    const qsizetype slash = names.indexOf(QLatin1Char('\\'));
    return slash < 0 ? QString() : names.left(slash);
}

QString TDocumentTemplate::FileName() const {
    const QString names = Names();
    // With no backslash, lastIndexOf gives -1 and mid(0) keeps everything: "2024-05-01 Lists\Phone
    // list.xsl" gives "Phone list.xsl", and "2024-05-01 Phone.xsl" gives "Phone.xsl".
    return names.mid(names.lastIndexOf(QLatin1Char('\\')) + 1);
}

QString TDocumentTemplate::DisplayName() const {
    QString name = FileName();
    if (name.endsWith(QLatin1String(".xsl"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

QString TDocumentTemplate::DateText() const {
    // Ten characters is the length of "yyyy-mm-dd". It is not checked against the pattern here.
    return Line.left(10);
}

QDate TDocumentTemplate::ListDate() const {
    const QRegularExpressionMatch match = LinePattern().match(Line);
    if (!match.hasMatch())
        return {};
    // QDate is invalid for numbers that form no real day, such as month 13 or 2023-02-30.
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

QString TDocumentTemplate::RelativePath() const {
    const QString folder = Folder();
    return folder.isEmpty() ? FileName() : folder + QLatin1Char('/') + FileName();
}

bool TDocumentTemplate::IsSafe() const {
    // "A\B\c.xsl" splits into three parts and is refused. Here only the folder part goes through
    // IsPlainName; the file part is checked below through DisplayName.
    const QStringList parts = Names().split(QLatin1Char('\\'));
    if (parts.size() > 2 || (parts.size() == 2 && !IsPlainName(parts.first())))
        return false;
    const QString file = parts.constLast();
    // The name is checked without its ending: ".xsl" is Latin whatever the name's script.
    return file.endsWith(QLatin1String(".xsl"), Qt::CaseInsensitive) &&
           !file.contains(QLatin1String("..")) && IsPlainName(DisplayName());
}

bool TDocumentTemplate::IsPlainName(const QString& name) {
    static const QRegularExpression special(QStringLiteral("[/\\\\:*?\"<>|$`]"));
    // Besides path and shell characters, a leading "~" is refused, as are blanks at either end.
    if (name.isEmpty() || name.trimmed() != name || name.startsWith(QLatin1Char('.')) ||
        name.startsWith(QLatin1Char('~')) || name.contains(QLatin1String("..")) ||
        name.contains(special) || HasHiddenCharacters(name))
        return false;
    // Compatibility forms (full-width letters, ligatures) and decomposed letters look like
    // names they are not.
    if (name.normalized(QString::NormalizationForm_KC) != name)
        return false;
    const USpoofChecker* checker = SpoofChecker();
    if (!checker)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    // uspoof_check returns the bits of the checks that failed, so zero means none did. The length
    // is in UTF-16 units, as name.size() counts.
    const int32_t found = uspoof_check(checker, reinterpret_cast<const UChar*>(name.utf16()),
                                       static_cast<int32_t>(name.size()), nullptr, &status);
    return U_SUCCESS(status) && found == 0;
}

QString TDocumentTemplate::LookalikeKey(const QString& name) {
    const QString folded = name.toCaseFolded();
    const USpoofChecker* checker = SpoofChecker();
    if (!checker)
        return folded;
    UErrorCode status = U_ZERO_ERROR;
    const auto* text = reinterpret_cast<const UChar*>(folded.utf16());
    const auto length = static_cast<int32_t>(folded.size());
    // A first call with no buffer only asks for the length. It reports that need as
    // U_BUFFER_OVERFLOW_ERROR, and any other failure falls back to the folded name.
    const int32_t needed = uspoof_getSkeleton(checker, 0, text, length, nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return folded;
    QString skeleton(needed, Qt::Uninitialized);
    // The status must be reset before the second call, since ICU functions do nothing when given a
    // failing status.
    status = U_ZERO_ERROR;
    uspoof_getSkeleton(checker, 0, text, length, reinterpret_cast<UChar*>(skeleton.data()),
                       needed, &status);
    // The skeleton keeps case apart; folding it again makes "Lists" and "lists" meet.
    return U_SUCCESS(status) ? skeleton.toCaseFolded() : folded;
}
