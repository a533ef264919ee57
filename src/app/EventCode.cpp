/*
 * Names the event codes and wraps each kind of payload, so that senders and listeners agree on it.
 * Senders use the Broadcast helpers, which put text in the text argument, or a model object, a
 * list of ids or a widget in the object argument. Listeners recover the payload with the Event
 * helpers, which test the object's kind with dynamic_cast. They therefore give null, an empty text
 * or nothing when the object is absent or of another kind.
 */
#include "app/EventCode.h"

#include "model/ClubInfo.h"
#include "model/PlayerInfo.h"
#include "model/StringList.h"
#include "model/TeamInfo.h"
#include "app/EventHandler.h"

#include <QObject>
#include <QVariant>

// The switch has no default case. A value with no enumerator, such as 22, 35 or 37, falls out of
// it to the empty text at the end.
QString EventCodeName(TEventCode code) {
    switch (code) {
    case evDatabaseOpened:
        return QStringLiteral("evDatabaseOpened");
    case evPlayerAdded:
        return QStringLiteral("evPlayerAdded");
    case evPlayerSelected:
        return QStringLiteral("evPlayerSelected");
    case evPlayerModified:
        return QStringLiteral("evPlayerModified");
    case evPlayerDeleted:
        return QStringLiteral("evPlayerDeleted");
    case evShowTeam:
        return QStringLiteral("evShowTeam");
    case evTeamAdded:
        return QStringLiteral("evTeamAdded");
    case evTeamDeleted:
        return QStringLiteral("evTeamDeleted");
    case evClubModified:
        return QStringLiteral("evClubModified");
    case evClubAdded:
        return QStringLiteral("evClubAdded");
    case evHideShortcuts:
        return QStringLiteral("evHideShortcuts");
    case evShowShortcuts:
        return QStringLiteral("evShowShortcuts");
    case evStatusText:
        return QStringLiteral("evStatusText");
    case evNewClubCreated:
        return QStringLiteral("evNewClubCreated");
    case evNewTeamCreated:
        return QStringLiteral("evNewTeamCreated");
    case evShortcutsHidden:
        return QStringLiteral("evShortcutsHidden");
    case evShortcutsShown:
        return QStringLiteral("evShortcutsShown");
    case evPaneClosed:
        return QStringLiteral("evPaneClosed");
    case evShowAll:
        return QStringLiteral("evShowAll");
    case evLetterFilter:
        return QStringLiteral("evLetterFilter");
    case evSortFieldChanged:
        return QStringLiteral("evSortFieldChanged");
    case evQuickFilterClosed:
        return QStringLiteral("evQuickFilterClosed");
    case evTextExport:
        return QStringLiteral("evTextExport");
    case evPrint:
        return QStringLiteral("evPrint");
    case evReload:
        return QStringLiteral("evReload");
    case evUpdateAll:
        return QStringLiteral("evUpdateAll");
    case evHeaderIcon:
        return QStringLiteral("evHeaderIcon");
    case evHeaderText:
        return QStringLiteral("evHeaderText");
    case evSubHeaderText:
        return QStringLiteral("evSubHeaderText");
    case evClubLoaded:
        return QStringLiteral("evClubLoaded");
    case evTeamGroupSelected:
        return QStringLiteral("evTeamGroupSelected");
    case evTeamSelected:
        return QStringLiteral("evTeamSelected");
    case evTreePlayerSelected:
        return QStringLiteral("evTreePlayerSelected");
    case evBuildTree:
        return QStringLiteral("evBuildTree");
    case evUpdate:
        return QStringLiteral("evUpdate");
    case evColumnsChanged:
        return QStringLiteral("evColumnsChanged");
    case evBuildGrid:
        return QStringLiteral("evBuildGrid");
    case evQuickFilterShow:
        return QStringLiteral("evQuickFilterShow");
    case evQuickFilterHide:
        return QStringLiteral("evQuickFilterHide");
    case evInformationShow:
        return QStringLiteral("evInformationShow");
    case evInformationHide:
        return QStringLiteral("evInformationHide");
    case evFolderShow:
        return QStringLiteral("evFolderShow");
    case evFolderHide:
        return QStringLiteral("evFolderHide");
    case evStatInformationShow:
        return QStringLiteral("evStatInformationShow");
    case evStatInformationHide:
        return QStringLiteral("evStatInformationHide");
    }
    return QString();
}

// The dispatchers pass a mutable object for historical reasons; listeners only read it.
void BroadcastText(TEventHandler& dispatcher, TEventCode code, const QString& text) {
    // Text events travel with a null object.
    dispatcher.Broadcast(code, nullptr, text);
}

void BroadcastPlayer(TEventHandler& dispatcher, TEventCode code, const TPlayerInfo* player) {
    // The const_cast only fits Broadcast's mutable parameter. A null player passes through as a
    // null object, which EventPlayer then reads back as null.
    dispatcher.Broadcast(code, const_cast<TPlayerInfo*>(player));
}

void BroadcastTeam(TEventHandler& dispatcher, TEventCode code, const TTeamInfo& team) {
    dispatcher.Broadcast(code, const_cast<TTeamInfo*>(&team));
}

void BroadcastClub(TEventHandler& dispatcher, TEventCode code, const TClubInfo& club) {
    dispatcher.Broadcast(code, const_cast<TClubInfo*>(&club));
}

void BroadcastTeamIds(TEventHandler& dispatcher, const QStringList& teamIds) {
    // The ids are wrapped in a TStringList, a TObject, held on this stack frame. It is destroyed
    // as soon as Broadcast returns, so a listener has to copy the list, as EventTeamIds does.
    TStringList ids(teamIds);
    dispatcher.Broadcast(evTeamGroupSelected, &ids);
}

void BroadcastSortField(TEventHandler& dispatcher, int field) {
    // The field travels as decimal text: field 7 goes as "7", and EventSortField turns it back
    // into 7.
    dispatcher.Broadcast(evSortFieldChanged, nullptr, QString::number(field));
}

void BroadcastObject(TEventHandler& dispatcher, TEventCode code, TObject* object) {
    dispatcher.Broadcast(code, object);
}

const TPlayerInfo* EventPlayer(const TObject* object) {
    // dynamic_cast yields null both for a null object and for one of another kind, for example a
    // club read through EventPlayer.
    return dynamic_cast<const TPlayerInfo*>(object);
}

const TTeamInfo* EventTeam(const TObject* object) {
    return dynamic_cast<const TTeamInfo*>(object);
}

const TClubInfo* EventClub(const TObject* object) {
    return dynamic_cast<const TClubInfo*>(object);
}

std::optional<QStringList> EventTeamIds(const TObject* object) {
    if (const auto* ids = dynamic_cast<const TStringList*>(object))
        return ids->Strings;
    return std::nullopt;
}

QString EventObjectName(const TObject* object) {
    // This is a cross-cast from TObject to QObject. It succeeds only for objects that derive from
    // both, such as panes; anything else gives the empty text.
    const auto* named = dynamic_cast<const QObject*>(object);
    return named ? named->objectName() : QString();
}

QString EventButtonCaption(const TObject* object) {
    // Read as the button's text property: the dispatchers know no widgets.
    const auto* button = dynamic_cast<const QObject*>(object);
    // Every '&' is removed, then the surrounding blanks are trimmed, so a caption "&B " gives "B".
    return button ? button->property("text").toString().remove(QLatin1Char('&')).trimmed()
                  : QString();
}

std::optional<int> EventSortField(const QString& text) {
    bool ok = false;
    // "12" gives 12. An empty text or "x" leaves ok false and gives nothing.
    const int field = text.toInt(&ok);
    return ok ? std::optional<int>(field) : std::nullopt;
}
