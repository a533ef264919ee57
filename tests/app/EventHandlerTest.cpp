/*
 * Checks the event dispatcher's delivery rules with listeners that write "name:event" into one
 * shared log, so each expectation is the exact order of calls. The fixture registers nothing. Each
 * test adds its listeners and may give one of them a reaction that broadcasts, adds, removes or
 * throws from inside Notify, which shows how a running broadcast treats a listener list that
 * changes under it. The last tests cover the three process-wide dispatchers, the pointing of one
 * accessor at a program's own instance, and the names and count of the event codes.
 */
#include "app/EventHandler.h"
#include "platform/Object.h"
#include "app/EventCode.h"
#include "app/ForwardedInstance.h"
#include "app/Listener.h"
#include "app/MainEventHandler.h"
#include "app/ManagmentViewEventHandler.h"
#include "app/StatisticsViewEventHandler.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Records every call in a log shared by the listeners of a test; an optional reaction
// runs after the call is recorded.
class RecordingListener : public IListener {
public:
    // The log is held by reference, so it must outlive the listener; in the fixture the log member
    // is declared before the listeners, so it is built first and destroyed last.
    RecordingListener(QString name, QStringList& log) : m_name(std::move(name)), m_log(log) {}

    QString GetName() const override { return m_name; }
    // The call is logged before the reaction runs, so anything the reaction broadcasts shows up
    // after this listener's own entry.
    void Notify(TEventCode code, TObject* object, const QString& text) override {
        // Entries look like "A:evReload"; EventCodeName supplies the text after the colon.
        m_log << QString("%1:%2").arg(m_name, EventCodeName(code));
        lastObject = object;
        lastText = text;
        if (reaction)
            reaction(code);
    }

    // Empty unless a test sets it; it then acts on the dispatcher while the broadcast that called
    // Notify is still running.
    std::function<void(TEventCode)> reaction;
    TObject* lastObject = nullptr;
    QString lastText;

private:
    QString m_name;
    QStringList& m_log;
};

class EventHandlerTest : public ::testing::Test {
protected:
    TEventHandler handler;
    QStringList log;
    // Three listeners named A, B and C; none of them is registered until a test adds it.
    RecordingListener a{"A", log}, b{"B", log}, c{"C", log};
};

TEST_F(EventHandlerTest, BroadcastWithoutListenersDoesNothing) {
    handler.Broadcast(evUpdateAll);
    EXPECT_EQ(handler.Count(), 0);
}

TEST_F(EventHandlerTest, DeliversInRegistrationOrderWithArgumentsUnchanged) {
    handler.AddListener(&b);
    handler.AddListener(&a);
    handler.AddListener(&c);
    TObject object;
    handler.Broadcast(evStatusText, &object, "Current view: Management");
    // Delivery follows the order of AddListener calls, not the names: B was added first.
    EXPECT_EQ(log, QStringList({"B:evStatusText", "A:evStatusText", "C:evStatusText"}));
    for (RecordingListener* listener : {&a, &b, &c}) {
        EXPECT_EQ(listener->lastObject, &object);
        EXPECT_EQ(listener->lastText, "Current view: Management");
    }
}

TEST_F(EventHandlerTest, NestedBroadcastCompletesBeforeTheOuterGoesOn) {
    handler.AddListener(&a);
    handler.AddListener(&b);
    handler.AddListener(&c);
    a.reaction = [this](TEventCode code) {
        if (code == evUpdateAll) {
            handler.Broadcast(evReload);
            handler.Broadcast(evBuildTree);
        }
    };
    handler.Broadcast(evUpdateAll);
    // A's reaction runs two complete broadcasts before B and C hear the first event, so the outer
    // delivery resumes with B only after both nested ones have finished.
    EXPECT_EQ(log, QStringList({"A:evUpdateAll", "A:evReload", "B:evReload", "C:evReload",
                                "A:evBuildTree", "B:evBuildTree", "C:evBuildTree", "B:evUpdateAll",
                                "C:evUpdateAll"}));
}

TEST_F(EventHandlerTest, RemoveByNameRemovesEveryEntryOfThatName) {
    RecordingListener otherA("A", log);
    handler.AddListener(&a);
    handler.AddListener(&b);
    handler.AddListener(&a);
    handler.AddListener(&otherA);
    handler.RemoveListener("a"); // names compare case-sensitively
    handler.RemoveListener("nobody");
    // Neither call matches anything: "a" differs in case from "A", and "nobody" was never added,
    // so all four entries stay.
    EXPECT_EQ(handler.Count(), 4);

    handler.RemoveListener("A");
    // The two entries of a and the separate listener otherA all carry the name A, so three entries
    // go and only B is left.
    EXPECT_EQ(handler.Count(), 1);
    handler.Broadcast(evReload);
    EXPECT_EQ(log, QStringList({"B:evReload"}));
}

// Adding the same listener twice keeps two entries; duplicates are not filtered out.
TEST_F(EventHandlerTest, DuplicateRegistrationDeliversTwice) {
    handler.AddListener(&a);
    handler.AddListener(&a);
    handler.Broadcast(evPrint);
    EXPECT_EQ(log, QStringList({"A:evPrint", "A:evPrint"}));
}

TEST_F(EventHandlerTest, ListenerRemovedDuringBroadcastIsNeverCalledAgain) {
    // A later listener is closed and destroyed while the broadcast runs.
    auto doomed = std::make_unique<RecordingListener>("Doomed", log);
    handler.AddListener(&a);
    handler.AddListener(doomed.get());
    handler.AddListener(&c);
    a.reaction = [&](TEventCode) {
        handler.RemoveListener("Doomed");
        doomed.reset();
    };
    handler.Broadcast(evDatabaseOpened);
    // Doomed is removed and destroyed inside A's reaction, yet the same broadcast still reaches C
    // and never calls Doomed.
    EXPECT_EQ(log, QStringList({"A:evDatabaseOpened", "C:evDatabaseOpened"}));
    EXPECT_EQ(handler.Count(), 2);

    log.clear();
    a.reaction = nullptr;
    handler.Broadcast(evReload);
    EXPECT_EQ(log, QStringList({"A:evReload", "C:evReload"}));
}

TEST_F(EventHandlerTest, RemovingItselfOrAnEarlierOneSkipsNobodyElse) {
    handler.AddListener(&a);
    handler.AddListener(&b);
    handler.AddListener(&c);
    b.reaction = [this](TEventCode) {
        handler.RemoveListener("B");
        handler.RemoveListener("A");
    };
    handler.Broadcast(evReload);
    // B removes itself and the already-called A; C comes after them and is still called in this
    // broadcast, while neither removed listener hears the next one.
    EXPECT_EQ(log, QStringList({"A:evReload", "B:evReload", "C:evReload"}));

    log.clear();
    handler.Broadcast(evReload);
    EXPECT_EQ(log, QStringList({"C:evReload"}));
}

TEST_F(EventHandlerTest, RemovalInsideANestedBroadcast) {
    handler.AddListener(&a);
    handler.AddListener(&b);
    handler.AddListener(&c);
    a.reaction = [this](TEventCode code) {
        if (code == evUpdateAll)
            handler.Broadcast(evReload);
    };
    b.reaction = [this](TEventCode code) {
        if (code == evReload)
            handler.RemoveListener("C");
    };
    handler.Broadcast(evUpdateAll);
    // C is removed during the nested evReload, so it misses both that event and the rest of the
    // outer evUpdateAll; the count of 2 is A and B.
    EXPECT_EQ(log, QStringList({"A:evUpdateAll", "A:evReload", "B:evReload", "B:evUpdateAll"}));
    EXPECT_EQ(handler.Count(), 2);
}

TEST_F(EventHandlerTest, ListenerAddedDuringBroadcastHearsOnlyLaterEvents) {
    handler.AddListener(&a);
    a.reaction = [this](TEventCode code) {
        if (code == evPlayerAdded)
            handler.AddListener(&b);
    };
    handler.Broadcast(evPlayerAdded);
    // B was added while evPlayerAdded was being delivered and does not receive it.
    EXPECT_EQ(log, QStringList({"A:evPlayerAdded"}));
    handler.Broadcast(evReload);
    EXPECT_EQ(log, QStringList({"A:evPlayerAdded", "A:evReload", "B:evReload"}));
}

TEST_F(EventHandlerTest, ListenerThrowingLeavesTheDispatcherUsable) {
    handler.AddListener(&a);
    handler.AddListener(&b);
    a.reaction = [this](TEventCode) {
        handler.RemoveListener("B");
        throw std::runtime_error("failed");
    };
    // The exception from A's reaction propagates out of Broadcast.
    EXPECT_THROW(handler.Broadcast(evReload), std::runtime_error);
    a.reaction = nullptr;
    handler.AddListener(&c);
    log.clear();
    handler.Broadcast(evReload);
    // The dispatcher still works after the throw: C, added afterwards, is reached, and B's removal
    // made just before the throw kept its effect.
    EXPECT_EQ(log, QStringList({"A:evReload", "C:evReload"}));
}

TEST(Dispatchers, ThreeDistinctProcessWideInstances) {
    TEventHandler* main = &MainEventHandler();
    TEventHandler* management = &ManagmentViewEventHandler();
    TEventHandler* statistics = &StatisticsViewEventHandler();
    EXPECT_NE(main, management);
    EXPECT_NE(main, statistics);
    EXPECT_NE(management, statistics);
    // Each accessor returns the same instance on every call.
    EXPECT_EQ(main, &MainEventHandler());

    QStringList log;
    RecordingListener view("View - Managementview", log);
    MainEventHandler().AddListener(&view);
    ManagmentViewEventHandler().Broadcast(evReload);
    // A broadcast on the management dispatcher does not reach a listener registered only on the
    // main one.
    EXPECT_TRUE(log.isEmpty());
    MainEventHandler().Broadcast(evUpdateAll);
    EXPECT_EQ(log, QStringList({"View - Managementview:evUpdateAll"}));
    // Empties the process-wide main dispatcher before the local listener goes out of scope, so no
    // later test reaches it.
    MainEventHandler().Clear();
}

// A program (or a test) points the process-wide accessor at a dispatcher of its own while
// it lives: the old entry points broadcast there, and the own instance hears nothing.
TEST(Dispatchers, PointAtTheProgramsOwnWhileItLives) {
    TStatisticsViewEventHandler& own = StatisticsViewEventHandler();
    QStringList log;
    RecordingListener pane("pane", log);
    {
        TStatisticsViewEventHandler programs;
        programs.AddListener(&pane);
        // PointAt returns the instance it pointed at before; nullptr means the accessor was still
        // on its own instance.
        EXPECT_EQ(TForwardedInstance<TStatisticsViewEventHandler>::PointAt(&programs), nullptr);
        EXPECT_EQ(&StatisticsViewEventHandler(), &programs);
        StatisticsViewEventHandler().Broadcast(evReload);
        // Pointing back at nullptr returns the program's instance and puts the accessor back on
        // its own one before programs is destroyed.
        EXPECT_EQ(TForwardedInstance<TStatisticsViewEventHandler>::PointAt(nullptr), &programs);
    }
    EXPECT_EQ(log, QStringList({"pane:evReload"}));
    EXPECT_EQ(&StatisticsViewEventHandler(), &own);
    // The accessor's own instance was never given the listener, so it stayed empty throughout.
    EXPECT_EQ(own.Count(), 0);
}

TEST(EventCodes, NumbersAndNames) {
    const struct {
        int number;
        const char* name;
    } cases[] = {
        {0, "evDatabaseOpened"},
        {2, "evPlayerSelected"},
        {3, "evPlayerModified"},
        {4, "evPlayerDeleted"},
        {21, "evQuickFilterClosed"},
        {22, ""},
        {23, "evTextExport"},
        {25, "evReload"},
        {34, "evBuildTree"},
        {35, ""},
        {36, "evUpdate"},
        {37, ""},
        {38, "evColumnsChanged"},
        {39, "evBuildGrid"},
        {47, "evStatInformationHide"},
        {48, ""},
        {255, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventCodeName(TEventCode(c.number)), c.name) << c.number;
    // The code fits in one byte, so the loop below covers every possible value from 0 to 255.
    static_assert(sizeof(TEventCode) == 1);
    int named = 0;
    // Counts the codes whose name is not empty; the cases above show numbers without a name, such
    // as 22, 35 and 37.
    for (int number = 0; number < 256; ++number)
        named += EventCodeName(TEventCode(number)).isEmpty() ? 0 : 1;
    EXPECT_EQ(named, 45);
}

} // namespace
