#include "model/Filter.h"

#include "model/PlayerInfo.h"

#include <algorithm>

namespace {

const QString kAll = QStringLiteral("*");

bool IsTeam(const QString& entry, int teamid) {
    bool ok = false;
    const int id = entry.toInt(&ok);
    return ok && (id == -1 || id == teamid);
}

} // namespace

bool TFilter::Matches(const TPlayerInfo& player) const {
    const bool teamPasses = std::any_of(Teams.cbegin(), Teams.cend(), [&](const QString& entry) {
        return IsTeam(entry, player.default_teamid);
    });
    if (!teamPasses)
        return false;
    if (Text == kAll)
        return true;

    // A text field is matched on its first character, a number on its first digit.
    const QVariant value = player.FieldValue(Field);
    const QString fieldText =
        value.typeId() == QMetaType::Int ? QString::number(value.toInt()) : value.toString();
    if (fieldText.isEmpty())
        return false;
    return QString(fieldText.front()).compare(Text, Qt::CaseInsensitive) == 0;
}
