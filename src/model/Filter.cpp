#include "model/Filter.h"

#include "model/PlayerInfo.h"


namespace {

const QString kAll = QStringLiteral("*");

bool IsTeam(const QString& entry, int teamid) {
    bool ok = false;
    const int id = entry.toInt(&ok);
    return ok && (id == -1 || id == teamid);
}

} // namespace

bool TFilter::Matches(const TPlayerInfo& player) const {
    // The letter text starts as one blank and keeps the last letter seen, so a blank
    // Text matches a player whose chosen field is empty once "-1" is among the teams.
    QString letter = QStringLiteral(" ");
    QString fieldText;
    bool result = false;
    for (const QString& entry : Teams) {
        if (!IsTeam(entry, player.default_teamid))
            continue;
        const QVariant value = player.FieldValue(Field);
        if (value.typeId() == QMetaType::Int) {
            fieldText = QString::number(value.toInt());
            letter = fieldText.left(1);
        } else if (value.isValid()) {
            fieldText = value.toString();
            if (!fieldText.isEmpty())
                letter = fieldText.left(1);
        }
        const bool matches = fieldText.isEmpty()
                                 ? Text == kAll
                                 : letter.compare(Text, Qt::CaseInsensitive) == 0 || Text == kAll;
        result = result || matches;
    }
    if (Teams.contains(QStringLiteral("-1")) &&
        (letter.compare(Text, Qt::CaseInsensitive) == 0 || Text == kAll))
        result = true;
    return result;
}
