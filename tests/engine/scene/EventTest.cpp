/*
 * Raises an event with listeners that change its list, destroy themselves or destroy the event in
 * the middle of the call, and checks who is still called and in what order. A Source owns the
 * event, Listener components are subscribed by hand or through a Connection, and each call is
 * logged in the shared g_log, which is cleared before each test. Most expectations compare that
 * log, so the order of subscription in a test decides its expected text. Listeners belong to the
 * scene, while sources and several connections are locals of the test, so the pointers between
 * them hold only as long as the test keeps both sides alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Event.h"
#include "tests/engine/scene/Probes.h"
#include "tests/testkit/GameTest.h"

namespace {

// The owner of an event: only it can raise it.
struct Source {
    engine::Event<Source, int> changed;
    // Raise comes last on purpose for callers: a handler may destroy this Source during it, so
    // nothing here may touch a member afterwards.
    void Fire(int v) { changed.Raise(v); }
};

// Global because LogFree, a plain function with no object behind it, has to write to it as well as
// the listeners.
std::vector<std::string> g_log;  // "<listener>:<value>" in call order

// Each handler first records the value through OnValue and then does its one disturbing thing, so
// the log shows the call even when the listener or the event is gone afterwards. The pointers are
// set by the tests and own nothing.
class Listener final : public engine::Component {
    PEL_COMPONENT(Listener)
public:
    std::vector<int> got;
    Source* source = nullptr;
    std::unique_ptr<Source>* owned_source = nullptr;  // for the handler that destroys it
    // As a member it is dropped together with the component, which ends the subscription without a
    // call to Unsubscribe.
    engine::Connection connection;
    engine::Connection* to_drop = nullptr;
    Listener* to_unsubscribe = nullptr;
    bool raise_again = false;

    void OnValue(int v) {
        got.push_back(v);
        g_log.push_back(gameObject()->name + ":" + std::to_string(v));
    }
    // Each call adds one more OnValue entry, so the list grows with each raise.
    void OnValueSubscribeMore(int v) {
        OnValue(v);
        source->changed.Subscribe(this, &Listener::OnValue);
    }
    // Destroy takes effect at the end of the frame, so the object remains valid until the test
    // calls Step.
    void OnValueDestroySelf(int v) {
        OnValue(v);
        engine::Destroy(gameObject());
    }
    // Unsubscribing looks for the OnValue entry of the other listener, so that listener must have
    // been added with that very method. It also needs source to be set.
    void OnValueDropOther(int v) {
        OnValue(v);
        if (to_drop != nullptr)
            to_drop->Disconnect();
        if (to_unsubscribe != nullptr)
            source->changed.Unsubscribe(to_unsubscribe, &Listener::OnValue);
    }
    // Destroys the event whose Raise is still running further up the stack.
    void OnValueDestroySource(int v) {
        OnValue(v);
        owned_source->reset();
    }
    // The flag is cleared before the inner raise. Otherwise that raise would come back here and
    // recurse without end. The added 10 tells the two apart in the log: 1 outside, 11 inside.
    void OnValueRaiseAgain(int v) {
        OnValue(v);
        if (raise_again) {
            raise_again = false;
            source->Fire(v + 10);
        }
    }
};
PEL_REGISTER_COMPONENT(Listener)
void Listener::Reflect(engine::TypeBuilder<Listener>&) {}

class Events : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        g_log.clear();
    }
    // The name given here is the prefix in the log. The scene owns the object, so the returned
    // pointer dangles once the object is destroyed.
    Listener* Make(const std::string& name) {
        return engine::Scene::Get().CreateGameObject(name)->AddComponent<Listener>();
    }
};

TEST_F(Events, UnsubscribeRemovesOnlyTheLastEqualEntry) {
    Source source;
    Listener* a = Make("a");
    Listener* b = Make("b");
    source.changed.Subscribe(a, &Listener::OnValue);
    source.changed.Subscribe(b, &Listener::OnValue);
    source.changed.Subscribe(a, &Listener::OnValue);
    // The list a, b, a becomes a, b. Had the first entry gone instead, the log would read b:1,
    // a:1.
    source.changed.Unsubscribe(a, &Listener::OnValue);
    source.Fire(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:1", "b:1"}));
    source.changed.Unsubscribe(a, &Listener::OnValueSubscribeMore);  // never added: nothing
    EXPECT_EQ(source.changed.ListenerCount(), 2u);
    source.changed.Unsubscribe(a, &Listener::OnValue);
    source.changed.Unsubscribe(b, &Listener::OnValue);
    EXPECT_FALSE(source.changed.HasListeners());
    source.Fire(2);  // no one listens: nothing happens
    EXPECT_EQ(g_log.size(), 2u);
}

TEST_F(Events, SubscribingDuringARaiseWaitsForTheNextRaise) {
    Source source;
    Listener* a = Make("a");
    a->source = &source;
    // Raise 1 calls this handler, which adds OnValue too late for the same raise. Raise 2 calls
    // the handler and that one added entry, hence 1, 2, 2; the entry added during raise 2 waits in
    // turn.
    source.changed.Subscribe(a, &Listener::OnValueSubscribeMore);
    source.Fire(1);
    EXPECT_EQ(a->got, std::vector<int>{1});
    source.Fire(2);
    EXPECT_EQ(a->got, (std::vector<int>{1, 2, 2}));
}

TEST_F(Events, DestroyedListenersAreSkipped) {
    Source source;
    Listener* a = Make("a");
    Listener* b = Make("b");
    source.changed.Subscribe(a, &Listener::OnValueDestroySelf);
    source.changed.Subscribe(b, &Listener::OnValue);
    // A handle is taken because the plain pointer is no longer valid after Step, while the handle
    // can still be asked.
    engine::Handle<Listener> ha = a;
    source.Fire(1);
    Step();
    EXPECT_FALSE(ha);
    source.Fire(2);  // a's entry is still in the list but its target is gone
    EXPECT_EQ(b->got, (std::vector<int>{1, 2}));
}

void LogFree(int v) {
    g_log.push_back("free:" + std::to_string(v));
}

TEST_F(Events, AFreeFunctionIsCalledAndAListenerBoundToNoTargetNever) {
    Source source;
    Listener* a = Make("a");
    Listener* none = nullptr;
    const auto free_fn = engine::Delegate<int>::Function<&LogFree>();
    const auto to_none = engine::Delegate<int>::Bind(none, &Listener::OnValue);
    EXPECT_TRUE(free_fn.alive());
    EXPECT_FALSE(to_none.alive());
    EXPECT_FALSE(free_fn == to_none);
    source.changed.Subscribe(to_none);
    source.changed.Subscribe(free_fn);
    source.changed.Subscribe(a, &Listener::OnValue);
    // The entry without a target counts as a listener although it is never called, so the count is
    // 3 while the log gets two lines.
    EXPECT_EQ(source.changed.ListenerCount(), 3u);
    source.Fire(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"free:1", "a:1"}));
    // A delegate is found again by equality, so the same value that was subscribed removes its
    // entry, even one without a target.
    source.changed.Unsubscribe(to_none);
    source.changed.Unsubscribe(free_fn);
    EXPECT_EQ(source.changed.ListenerCount(), 1u);
    source.Fire(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"free:1", "a:1", "a:2"}));
}

TEST_F(Events, AConnectionListensUntilItIsDroppedReassignedOrDestroyed) {
    Source source;
    Listener* a = Make("a");
    Listener* b = Make("b");
    a->connection = source.changed.Connect(a, &Listener::OnValue);
    {
        // Moving hands the entry over, so the end of this block removes b once, through moved. The
        // emptied scoped has nothing left to drop.
        engine::Connection scoped = source.changed.Connect(b, &Listener::OnValue);
        source.Fire(1);
        engine::Connection moved = std::move(scoped);  // still the same listener
        EXPECT_FALSE(scoped.connected());
        EXPECT_TRUE(moved.connected());
        source.Fire(2);
    }
    source.Fire(3);  // b's connection went out of scope
    EXPECT_EQ(b->got, (std::vector<int>{1, 2}));

    // The new connection is made before the old one is let go, so both entries exist for a moment
    // and only the new one is left: a count of 1, and raise 4 reaches a once.
    a->connection = source.changed.Connect(a, &Listener::OnValueDestroySelf);  // replaces it
    EXPECT_EQ(source.changed.ListenerCount(), 1u);
    source.Fire(4);
    Step();  // a's object is destroyed, and its connection with it
    EXPECT_FALSE(source.changed.HasListeners());
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:1", "b:1", "a:2", "b:2", "a:3", "a:4"}));
}

TEST_F(Events, AConnectionRemovesItsOwnEntryNotTheLastEqualOne) {
    Source source;
    Listener* a = Make("a");
    Listener* b = Make("b");
    engine::Connection first = source.changed.Connect(a, &Listener::OnValue);
    source.changed.Subscribe(b, &Listener::OnValue);
    source.changed.Subscribe(a, &Listener::OnValue);
    // The list a, b, a becomes b, a. Unsubscribe would have taken the last a and given a:1, b:1,
    // so the log tells the two ways of removal apart.
    first.Disconnect();
    first.Disconnect();  // already gone: nothing
    source.Fire(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b:1", "a:1"}));
}

TEST_F(Events, AConnectionOutlivingItsEventHoldsNothing) {
    auto source = std::make_unique<Source>();
    Listener* a = Make("a");
    engine::Connection c = source->changed.Connect(a, &Listener::OnValue);
    // The event goes first here, the reverse of the usual order, so the connection must find out
    // by itself that there is nothing left to disconnect from.
    source.reset();
    EXPECT_FALSE(c.connected());
    c.Disconnect();  // nothing to do, nothing to touch
}

// How a listener leaves: its connection dropped, or unsubscribed by hand.
struct DropCase {
    const char* name;
    bool drop_connection;
};

TEST_F(Events, AListenerRemovedDuringARaiseIsNotCalledByItLater) {
    // Both ways of leaving must give the same log. Each pass makes new listeners and a new source;
    // those of the first pass stay in the scene but are on no list that is raised again.
    for (const DropCase& drop :
         {DropCase{"connection dropped", true}, DropCase{"unsubscribed", false}}) {
        SCOPED_TRACE(drop.name);
        g_log.clear();
        Source source;
        Listener* a = Make("a");
        Listener* b = Make("b");
        Listener* c = Make("c");
        a->source = &source;
        engine::Connection c_connection;
        if (drop.drop_connection) {
            c_connection = source.changed.Connect(c, &Listener::OnValue);
            a->to_drop = &c_connection;
        } else {
            source.changed.Subscribe(c, &Listener::OnValue);
            a->to_unsubscribe = c;
        }
        source.changed.Subscribe(b, &Listener::OnValue);
        // a comes after c in the list: it is called, then drops c, who was already called; then
        // a second raise sees no c.
        source.changed.Subscribe(a, &Listener::OnValueDropOther);
        source.Fire(1);
        EXPECT_EQ(g_log, (std::vector<std::string>{"c:1", "b:1", "a:1"}));
        EXPECT_EQ(source.changed.ListenerCount(), 2u);
        source.Fire(2);
        EXPECT_EQ(g_log, (std::vector<std::string>{"c:1", "b:1", "a:1", "b:2", "a:2"}));
        // The listener outlives this pass, while c_connection and source are locals, so its
        // pointer to the connection is cleared before they go.
        a->to_drop = nullptr;
        a->to_unsubscribe = nullptr;
    }
    {
        // The dropped listener later in the list is skipped by the raise under way.
        g_log.clear();
        Source source;
        Listener* a = Make("a");
        Listener* b = Make("b");
        a->source = &source;
        // The list is a, b, b. The handler of a removes the last b during the raise, and the first
        // b is still called, hence b:1 once.
        a->to_unsubscribe = b;
        source.changed.Subscribe(a, &Listener::OnValueDropOther);
        source.changed.Subscribe(b, &Listener::OnValue);
        source.changed.Subscribe(b, &Listener::OnValue);  // the last of the two goes
        source.Fire(1);
        EXPECT_EQ(g_log, (std::vector<std::string>{"a:1", "b:1"}));
    }
}

TEST_F(Events, AHandlerThatDestroysTheEventEndsTheRaise) {
    auto source = std::make_unique<Source>();
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* c = Make("c");
    // Points at the local unique_ptr itself, so the handler can empty it and the test sees null
    // afterwards.
    a->owned_source = &source;
    engine::Connection c_connection = source->changed.Connect(c, &Listener::OnValue);
    source->changed.Subscribe(a, &Listener::OnValueDestroySource);
    source->changed.Subscribe(b, &Listener::OnValue);
    // The list is c, a, b: c is called, a destroys the source, and the raise must stop without
    // reaching b or reading the freed list.
    source->Fire(1);
    EXPECT_EQ(source, nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:1", "a:1"}));
    EXPECT_FALSE(c_connection.connected());
}

TEST_F(Events, ARaiseInsideARaiseRunsInFullAndBothSeeRemovals) {
    Source source;
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* c = Make("c");
    a->source = &source;
    a->raise_again = true;
    b->source = &source;
    // The handler of b runs in both raises and so unsubscribes c twice; the second time there is
    // no entry left and nothing happens.
    b->to_unsubscribe = c;
    source.changed.Subscribe(a, &Listener::OnValueRaiseAgain);
    source.changed.Subscribe(b, &Listener::OnValueDropOther);
    source.changed.Subscribe(c, &Listener::OnValue);
    source.Fire(1);
    // The inner raise (11) runs through a, b (which drops c) and skips c; the outer one goes on
    // with b and skips c too.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:1", "a:11", "b:11", "b:1"}));
    EXPECT_EQ(source.changed.ListenerCount(), 2u);
    source.Fire(2);
    EXPECT_EQ(g_log.back(), "b:2");
}

}  // namespace
