/*
 * Exercises the typed broadcast helpers on a TMainEventHandler together with the reading helpers a
 * listener uses. Each Broadcast helper wraps a record, object, text or number into the code,
 * object and text of a Notify call. The matching Event helper gives the payload back only when it
 * is of its own kind, and otherwise gives null, empty or nullopt. The reading must happen inside
 * Notify, because some payloads only exist while the broadcast runs. TReadingListener therefore
 * runs a test-supplied lambda during each notification and keeps the last code and text for checks
 * made afterwards.
 */
#include "model/ClubInfo.h"
#include "model/PlayerInfo.h"
#include "model/TeamInfo.h"
#include "app/EventCode.h"
#include "app/Listener.h"
#include "app/MainEventHandler.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Reads each event with the typed helpers while the broadcast runs, as a listener must.
class TReadingListener : public IListener {
public:
    QString GetName() const override { return QStringLiteral("reader"); }
    void Notify(TEventCode code, TObject* object, const QString& text) override {
        ++calls;
        lastCode = code;
        lastText = text;
        read(object, text);
    }
    // The default lambda does nothing, so tests that only look at the code or the text need not
    // set it.
    std::function<void(TObject*, const QString&)> read = [](TObject*, const QString&) {};
    int calls = 0;
    // This is only an initial value, overwritten by the first notification.
    TEventCode lastCode = evReload;
    QString lastText;
};

// Both classes derive from a Qt class and from TObject, so a widget can travel as the TObject
// payload and still be read by its object name or button caption.
class TPaneWidget : public QWidget, public TObject {};
class TLetterButton : public QPushButton, public TObject {
public:
    using QPushButton::QPushButton;
};

class EventPayloadTest : public ::testing::Test {
protected:
    // The listener is registered before any test body runs, so every broadcast in a test reaches
    // it.
    EventPayloadTest() { m_dispatcher.AddListener(&m_listener); }
    TMainEventHandler m_dispatcher;
    TReadingListener m_listener;
};

TEST_F(EventPayloadTest, RecordsSentWithTheirHelperAreReadBackOnlyAsTheirOwnKind) {
    TPlayerInfo player;
    player.playerid = 7;
    TTeamInfo team;
    team.teamid = 3;
    TClubInfo club;
    club.clubid = 1;

    struct TSeen {
        int player = -1, team = -1, club = -1;
        bool ids = false;
    } seen;
    m_listener.read = [&](TObject* object, const QString&) {
        // The markers are reset on every read, so a value seen in an earlier broadcast cannot
        // carry over.
        seen = {};
        if (const TPlayerInfo* p = EventPlayer(object))
            seen.player = p->playerid;
        if (const TTeamInfo* t = EventTeam(object))
            seen.team = t->teamid;
        if (const TClubInfo* c = EventClub(object))
            seen.club = c->clubid;
        seen.ids = EventTeamIds(object).has_value();
    };

    // A player travels by pointer, while a team and a club are passed by reference.
    BroadcastPlayer(m_dispatcher, evTreePlayerSelected, &player);
    EXPECT_EQ(m_listener.lastCode, evTreePlayerSelected);
    EXPECT_EQ(seen.player, 7);
    // Both other markers must stay at their unset -1, and -1 plus -1 gives -2.
    EXPECT_EQ(seen.team + seen.club, -2);
    EXPECT_FALSE(seen.ids);

    BroadcastTeam(m_dispatcher, evTeamSelected, team);
    EXPECT_EQ(seen.team, 3);
    EXPECT_EQ(seen.player + seen.club, -2);

    BroadcastClub(m_dispatcher, evClubLoaded, club);
    EXPECT_EQ(seen.club, 1);
    EXPECT_EQ(seen.player + seen.team, -2);

    // A selection that went away: the event without an object.
    BroadcastPlayer(m_dispatcher, evPlayerSelected, nullptr);
    EXPECT_EQ(m_listener.lastCode, evPlayerSelected);
    EXPECT_EQ(seen.player, -1);
    EXPECT_EQ(m_listener.calls, 4);
}

TEST_F(EventPayloadTest, TeamIdsTravelAsAListThatOnlyLivesDuringTheBroadcast) {
    std::optional<QStringList> ids;
    // The list is copied into the optional inside Notify, because it is gone once the broadcast
    // returns.
    m_listener.read = [&](TObject* object, const QString&) { ids = EventTeamIds(object); };
    // This helper takes no event code and always sends evTeamGroupSelected.
    BroadcastTeamIds(m_dispatcher, {"4", "9"});
    EXPECT_EQ(m_listener.lastCode, evTeamGroupSelected);
    ASSERT_TRUE(ids.has_value());
    EXPECT_EQ(*ids, QStringList({"4", "9"}));

    TPlayerInfo player;
    BroadcastPlayer(m_dispatcher, evPlayerSelected, &player);
    // The same reader now gets a player payload, so EventTeamIds gives nullopt and overwrites the
    // earlier list.
    EXPECT_FALSE(ids.has_value()) << "a player is no list of team ids";
}

TEST_F(EventPayloadTest, TextsAndFieldNumbersTravelAsText) {
    BroadcastText(m_dispatcher, evHeaderText, "Management");
    EXPECT_EQ(m_listener.lastCode, evHeaderText);
    EXPECT_EQ(m_listener.lastText, "Management");

    std::optional<int> field;
    m_listener.read = [&](TObject*, const QString& text) { field = EventSortField(text); };
    // The field number travels as its decimal text, so 12 becomes "12".
    BroadcastSortField(m_dispatcher, 12);
    EXPECT_EQ(m_listener.lastCode, evSortFieldChanged);
    EXPECT_EQ(m_listener.lastText, "12");
    EXPECT_EQ(field, 12);

    const struct {
        QString text;
        std::optional<int> field;
    } cases[] = {
        {"0", 0}, {"7", 7}, {"", std::nullopt}, {"seven", std::nullopt}, {"3x", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(EventSortField(c.text), c.field) << c.text.toStdString();
}

TEST_F(EventPayloadTest, PanesAreToldByNameAndLetterButtonsByCaption) {
    QString name;
    QString caption;
    m_listener.read = [&](TObject* object, const QString&) {
        // Both readers run on every payload, so each must give an empty result for payloads of the
        // wrong kind.
        name = EventObjectName(object);
        caption = EventButtonCaption(object);
    };
    TPaneWidget pane;
    pane.setObjectName("MV_InformationPane");
    BroadcastObject(m_dispatcher, evPaneClosed, &pane);
    EXPECT_EQ(m_listener.lastCode, evPaneClosed);
    EXPECT_EQ(name, "MV_InformationPane");
    EXPECT_EQ(caption, "") << "a pane has no caption";

    // The caption " &K " is expected to read back as "K", with the letter mark and the surrounding
    // spaces removed.
    TLetterButton button(" &K ");
    BroadcastObject(m_dispatcher, evLetterFilter, &button);
    EXPECT_EQ(caption, "K");

    TTeamInfo team;
    BroadcastTeam(m_dispatcher, evTeamSelected, team);
    // A team record is not a named object and not a button, so both readers give empty text.
    EXPECT_EQ(name, "") << "a record has no object name";
    EXPECT_EQ(caption, "");
}

} // namespace
