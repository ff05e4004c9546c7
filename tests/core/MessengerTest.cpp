// The event bus: order, the four forms, value-returning listeners and the bus's strictness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/scene/Reflection.h"
#include "tests/testkit/GameTest.h"

namespace pelagic {
namespace {

using ListenerException = MessengerInternal::ListenerException;
using BroadcastException = MessengerInternal::BroadcastException;
using SignatureMismatch = MessengerInternal::SignatureMismatch;

// Records every call in one shared log so the order across listeners is visible.
struct Recorder {
    // Borrowed, not owned: recorders in one test all point at the fixture's log_, which has to
    // outlive them.
    std::vector<std::string>* log;
    std::string name;

    void OnNothing() { log->push_back(name); }
    void OnInt(int32_t v) { log->push_back(name + ":" + std::to_string(v)); }
    void OnString(std::string s) { log->push_back(name + ":" + s); }
    // The float is cut to an integer before printing, because std::to_string of 2.0f would give
    // "2.000000". Recorder a called with 7, "x" and 2.0f therefore logs "a:7x2".
    void OnThree(int32_t a, std::string b, float c) {
        log->push_back(name + ":" + std::to_string(a) + b + std::to_string(static_cast<int>(c)));
    }
    // Logs the name without the value, so a number in the log can have come only from the
    // broadcaster's return callback.
    int32_t Doubled(int32_t v) {
        log->push_back(name);
        return 2 * v;
    }
    bool Truth() {
        log->push_back(name);
        return true;
    }
};

// Empties the bus's table on both sides of each test, since the table belongs to no fixture.
// Listeners refer to recorders local to a test body, and most tests reuse the event name "E", so a
// leftover entry would let a later broadcast reach an object that no longer exists.
class MessengerTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MessengerInternal::eventTable().clear();
    }
    void TearDown() override {
        MessengerInternal::eventTable().clear();
        GameTest::TearDown();
    }

    // Turns an exception into its text so that a whole message can be compared in one expectation.
    // If f throws nothing, the placeholder makes that comparison fail with a readable reason; an
    // exception not derived from std::exception passes through.
    template <class F>
    std::string ErrorOf(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(nothing thrown)";
    }

    std::vector<std::string> log_;
};

TEST_F(MessengerTest, ListenersRunInOrderOfAdditionWithTheBroadcastArguments) {
    Recorder a{&log_, "a"}, b{&log_, "b"};
    Messenger<int32_t, std::string, float>::AddListener("E", &a, &Recorder::OnThree);
    Messenger<int32_t, std::string, float>::AddListener("E", &b, &Recorder::OnThree);
    Messenger<int32_t, std::string, float>::Broadcast("E", 7, "x", 2.0f);
    EXPECT_EQ(log_, (std::vector<std::string>{"a:7x2", "b:7x2"}));
}

// Eight broadcasts to an unknown event must leave no trace, so the last check proves that looking
// "E" up does not insert it. The sink is there to select the return-collecting forms and has
// nothing to receive here.
TEST_F(MessengerTest, NoListenerIsQuietWithoutRequirementForEveryForm) {
    const auto quiet = MessengerMode::DONT_REQUIRE_LISTENER;
    auto sink = [](int32_t) {};
    EXPECT_NO_THROW(Messenger<>::Broadcast("E", quiet));
    EXPECT_NO_THROW(Messenger<int32_t>::Broadcast("E", 1, quiet));
    EXPECT_NO_THROW((Messenger<int32_t, std::string>::Broadcast("E", 1, "s", quiet)));
    EXPECT_NO_THROW((Messenger<int32_t, std::string, float>::Broadcast("E", 1, "s", 1.0f, quiet)));
    EXPECT_NO_THROW(Messenger<>::Broadcast("E", sink, quiet));
    EXPECT_NO_THROW(Messenger<int32_t>::Broadcast("E", 1, sink, quiet));
    EXPECT_NO_THROW((Messenger<int32_t, std::string>::Broadcast("E", 1, "s", sink, quiet)));
    EXPECT_NO_THROW(
        (Messenger<int32_t, std::string, float>::Broadcast("E", 1, "s", 1.0f, sink, quiet)));
    EXPECT_FALSE(MessengerInternal::HasEvent("E"));
}

// Leaving the mode out has to act like REQUIRE_LISTENER, so the list mixes both spellings over
// zero to three arguments, with and without a return callback.
TEST_F(MessengerTest, NoListenerFailsWhenRequiredOrByDefaultNamingTheEvent) {
    const std::string expected = "Broadcasting message ITEM_HITTED but no listener found.";
    const auto required = MessengerMode::REQUIRE_LISTENER;
    auto sink = [](bool) {};
    const std::string_view event = GameEvents::ITEM_HITTED;
    std::vector<std::function<void()>> broadcasts = {
        [&] { Messenger<>::Broadcast(event); },
        [&] { Messenger<>::Broadcast(event, required); },
        [&] { Messenger<int32_t>::Broadcast(event, 5); },
        [&] { Messenger<int32_t, float>::Broadcast(event, 5, 1.0f, required); },
        [&] { Messenger<int32_t, float, std::string>::Broadcast(event, 5, 1.0f, "s"); },
        [&] { Messenger<>::Broadcast(event, sink); },
        [&] { Messenger<int32_t>::Broadcast(event, 5, sink, required); },
    };
    // The lambdas have no names, so the index in the trace is what identifies a failing form.
    for (size_t i = 0; i < broadcasts.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            broadcasts[i]();
            ADD_FAILURE() << "no exception";
        } catch (const BroadcastException& e) {
            EXPECT_EQ(e.what(), expected);
        }
    }
}

// Adding is all or nothing: the signature has to be checked before the chain is touched. The later
// broadcast logs a plain "a", which shows that the refused OnInt neither joined nor replaced
// OnNothing.
TEST_F(MessengerTest, InconsistentListenerIsRefusedAndTheChainStaysAsItWas) {
    Recorder a{&log_, "a"};
    Messenger<>::AddListener("E", &a, &Recorder::OnNothing);
    std::string error;
    try {
        Messenger<int32_t>::AddListener("E", &a, &Recorder::OnInt);
    } catch (const ListenerException& e) {
        error = e.what();
    }
    EXPECT_EQ(error,
              "Attempting to add listener with inconsistent signature for event type E. Current "
              "listeners have type void() and listener being added has type void(int)");
    EXPECT_EQ(MessengerInternal::ListenerCount("E"), 1u);
    Messenger<>::Broadcast("E");
    EXPECT_EQ(log_, std::vector<std::string>{"a"});

    // A value-returning listener differs from a plain one of the same arguments.
    EXPECT_THROW(Messenger<>::AddListener("E", &a, &Recorder::Truth), ListenerException);
}

// Covers three separate causes in turn: an event with no entry, an entry whose listeners have
// another type, and an entry with no listeners. Each has its own message, and the type names in
// them are the bus's own short forms, such as "string" for std::string.
TEST_F(MessengerTest, RemovalErrorsNameTheEvent) {
    Recorder a{&log_, "a"};
    EXPECT_EQ(ErrorOf([&] { Messenger<int32_t>::RemoveListener("SUBTASK", &a, &Recorder::OnInt); }),
              "Attempting to remove listener for type SUBTASK but Messenger doesn't know about "
              "this event type.");

    Messenger<std::string>::AddListener("SUBTASK", &a, &Recorder::OnString);
    EXPECT_EQ(ErrorOf([&] { Messenger<int32_t>::RemoveListener("SUBTASK", &a, &Recorder::OnInt); }),
              "Attempting to remove listener with inconsistent signature for event type SUBTASK. "
              "Current listeners have type void(string) and listener being removed has type "
              "void(int)");
    EXPECT_EQ(MessengerInternal::ListenerCount("SUBTASK"), 1u);

    // An empty chain is a state add and remove never leave; reach it directly.
    MessengerInternal::eventTable()["HOLLOW"];
    EXPECT_EQ(ErrorOf([&] { Messenger<>::RemoveListener("HOLLOW", &a, &Recorder::OnNothing); }),
              "Attempting to remove listener with for event type HOLLOW but current listener is "
              "null.");
    // The entry exists, so the default listener requirement is met and the failure is reported as
    // a signature mismatch rather than as a missing listener.
    EXPECT_EQ(ErrorOf([] { Messenger<>::Broadcast("HOLLOW"); }),
              "Broadcasting message HOLLOW but listeners have a different signature than the "
              "broadcaster.");
}

// The chain is a list, not a set. It starts as a, b, a; removing a once must leave a, b, while
// dropping the first occurrence would leave b, a and change the calling order that the second log
// checks.
TEST_F(MessengerTest, SameListenerTwiceIsCalledTwiceAndRemovedOneAtATime) {
    Recorder a{&log_, "a"}, b{&log_, "b"};
    Messenger<int32_t>::AddListener("E", &a, &Recorder::OnInt);
    Messenger<int32_t>::AddListener("E", &b, &Recorder::OnInt);
    Messenger<int32_t>::AddListener("E", &a, &Recorder::OnInt);
    Messenger<int32_t>::Broadcast("E", 1);
    EXPECT_EQ(log_, (std::vector<std::string>{"a:1", "b:1", "a:1"}));

    // A listener built again from the same object and method is the same listener; the last
    // occurrence goes.
    log_.clear();
    // Passes a newly built Callback instead of object and method, so removal must compare what a
    // listener is bound to, not which Callback instance was added.
    Messenger<int32_t>::RemoveListener("E", Messenger<int32_t>::Callback(&a, &Recorder::OnInt));
    Messenger<int32_t>::Broadcast("E", 2);
    EXPECT_EQ(log_, (std::vector<std::string>{"a:2", "b:2"}));

    // One that is not in the chain changes nothing.
    Recorder c{&log_, "c"};
    // The signature matches here, so a missing listener is silently ignored; the removal errors
    // are kept for an unknown event, a wrong type or an empty chain.
    Messenger<int32_t>::RemoveListener("E", &c, &Recorder::OnInt);
    EXPECT_EQ(MessengerInternal::ListenerCount("E"), 2u);

    Messenger<int32_t>::RemoveListener("E", &a, &Recorder::OnInt);
    Messenger<int32_t>::RemoveListener("E", &b, &Recorder::OnInt);
    EXPECT_FALSE(MessengerInternal::HasEvent("E"));
    // Removing the last listener has to erase the entry as well. If an empty one stayed behind,
    // this would throw SignatureMismatch, as the HOLLOW event does, instead of BroadcastException.
    EXPECT_THROW(Messenger<int32_t>::Broadcast("E", 3, MessengerMode::REQUIRE_LISTENER),
                 BroadcastException);
}

// The check covers arguments and return type together and runs before the first call, which is why
// the log is still empty after five failed broadcasts.
TEST_F(MessengerTest, BroadcastWithAnotherSignatureCallsNoListener) {
    Recorder a{&log_, "a"};
    Messenger<int32_t>::AddListener("INT", &a, &Recorder::OnInt);
    EXPECT_THROW(Messenger<std::string>::Broadcast("INT", "five"), SignatureMismatch);
    EXPECT_THROW(Messenger<>::Broadcast("INT"), SignatureMismatch);
    // OnInt returns nothing, so a broadcast that collects results does not match it; the RET case
    // below shows the opposite, a result that the broadcaster does not ask for.
    EXPECT_THROW(Messenger<int32_t>::Broadcast("INT", 1, [](int32_t) {}), SignatureMismatch);

    Messenger<int32_t>::AddListener("RET", &a, &Recorder::Doubled);
    EXPECT_THROW(Messenger<int32_t>::Broadcast("RET", 1), SignatureMismatch);
    // The match is exact: Doubled returns int32_t, and although that converts to bool, a bool
    // callback is still refused.
    EXPECT_THROW(Messenger<int32_t>::Broadcast("RET", 1, [](bool) {}), SignatureMismatch);
    EXPECT_TRUE(log_.empty());
    // The mismatch is not one of the bus's own kinds.
    EXPECT_FALSE((std::is_base_of_v<BroadcastException, SignatureMismatch> ||
                  std::is_base_of_v<ListenerException, SignatureMismatch>));
}

// Calls and results must alternate. With 21 broadcast, a logs its name and its result 42 is handed
// over before b starts; collecting first and delivering afterwards would log a, b, 42, 42.
TEST_F(MessengerTest, ReturnCallGetsEachResultBeforeTheNextListenerRuns) {
    Recorder a{&log_, "a"}, b{&log_, "b"};
    Messenger<int32_t>::AddListener("E", &a, &Recorder::Doubled);
    Messenger<int32_t>::AddListener("E", &b, &Recorder::Doubled);
    Messenger<int32_t>::Broadcast("E", 21, [&](int32_t r) { log_.push_back(std::to_string(r)); });
    EXPECT_EQ(log_, (std::vector<std::string>{"a", "42", "b", "42"}));

    log_.clear();
    Messenger<>::AddListener("B", &a, &Recorder::Truth);
    int answers = 0;
    Messenger<>::Broadcast(
        "B", [&](bool r) { answers += r ? 1 : 0; }, MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_EQ(answers, 1);
}

// Listeners that change the chain while a broadcast walks it.
struct Mutator {
    std::vector<std::string>* log;
    // Used by AddLate and RemoveLate, so it may be null when Throw is the one method subscribed.
    Recorder* late;
    void AddLate() {
        log->push_back("mutator");
        Messenger<>::AddListener("E", late, &Recorder::OnNothing);
    }
    void RemoveLate() {
        log->push_back("mutator");
        Messenger<>::RemoveListener("E", late, &Recorder::OnNothing);
    }
    void Throw() { throw std::runtime_error("listener failed"); }
};

// A broadcast walks a copy of the chain taken at its start. In the first part the first walk sees
// m alone and leaves m, late; the second sees those two and leaves m, late, late, hence a count of
// 3.
TEST_F(MessengerTest, ChangesDuringABroadcastWaitForTheNextOne) {
    Recorder late{&log_, "late"};
    Mutator m{&log_, &late};
    Messenger<>::AddListener("E", &m, &Mutator::AddLate);
    Messenger<>::Broadcast("E");
    EXPECT_EQ(log_, std::vector<std::string>{"mutator"});
    log_.clear();
    Messenger<>::Broadcast("E");
    // The copy holds the listener added last time; the one added now waits again.
    EXPECT_EQ(log_, (std::vector<std::string>{"mutator", "late"}));
    EXPECT_EQ(MessengerInternal::ListenerCount("E"), 3u);

    // Removed during the walk: still called this time.
    MessengerInternal::eventTable().clear();
    log_.clear();
    // The mutator must come first in the chain, so that late is removed before its turn; it is
    // still called from the copy, and afterwards the mutator is the one listener left.
    Messenger<>::AddListener("E", &m, &Mutator::RemoveLate);
    Messenger<>::AddListener("E", &late, &Recorder::OnNothing);
    Messenger<>::Broadcast("E");
    EXPECT_EQ(log_, (std::vector<std::string>{"mutator", "late"}));
    EXPECT_EQ(MessengerInternal::ListenerCount("E"), 1u);
}

// The bus does not catch what a listener throws: the std::runtime_error reaches the broadcaster, a
// has already run, and b, which comes later in the chain, is skipped.
TEST_F(MessengerTest, AThrowingListenerStopsTheBroadcast) {
    Recorder a{&log_, "a"}, b{&log_, "b"};
    Mutator m{&log_, nullptr};
    Messenger<>::AddListener("E", &a, &Recorder::OnNothing);
    Messenger<>::AddListener("E", &m, &Mutator::Throw);
    Messenger<>::AddListener("E", &b, &Recorder::OnNothing);
    EXPECT_THROW(Messenger<>::Broadcast("E"), std::runtime_error);
    EXPECT_EQ(log_, std::vector<std::string>{"a"});
}

// A free function has no object to carry a log pointer, so it goes through this global.
// FreeListener does not check for null, so a test must set it before broadcasting.
std::vector<std::string>* g_function_log = nullptr;
void FreeListener(std::string key) {
    g_function_log->push_back("free:" + key);
}

int32_t FreeLength(std::string key) {
    return static_cast<int32_t>(key.size());
}

// Free functions follow the same duplicate rule as methods: two adds and one remove leave one
// entry, so "free:k" is logged once. FreeLength then shows the returning form, with 4 for "four".
TEST_F(MessengerTest, FreeFunctionsAreListenersToo) {
    g_function_log = &log_;
    Messenger<std::string>::AddListener("E", &FreeListener);
    Messenger<std::string>::AddListener("E", &FreeListener);
    Messenger<std::string>::RemoveListener("E", &FreeListener);
    Messenger<std::string>::Broadcast("E", "k");
    EXPECT_EQ(log_, std::vector<std::string>{"free:k"});

    Messenger<std::string>::AddListener("LEN", &FreeLength);
    int32_t length = 0;
    Messenger<std::string>::Broadcast("LEN", "four", [&](int32_t n) { length = n; });
    EXPECT_EQ(length, 4);
}

// A component listening on the bus, as the game's listeners are.
class BusListener final : public engine::Component {
    PEL_COMPONENT(BusListener)
public:
    int calls = 0;
    void OnScore(int32_t) { ++calls; }
};
PEL_REGISTER_COMPONENT(BusListener)
void BusListener::Reflect(engine::TypeBuilder<BusListener>&) {}

// The listener pointer must not be read once its object is destroyed, so the second half checks
// the bus rather than the call counter.
TEST_F(MessengerTest, ADestroyedComponentThatForgotToUnsubscribeIsNotCalled) {
    engine::GameObject* go = engine::Scene::Get().CreateGameObject("listener");
    auto* listener = go->AddComponent<BusListener>();
    Messenger<int32_t>::AddListener(GameEvents::ITEM_HITTED, listener, &BusListener::OnScore);
    Messenger<int32_t>::Broadcast(GameEvents::ITEM_HITTED, 3);
    EXPECT_EQ(listener->calls, 1);

    engine::Scene::Get().Destroy(go);
    Step();
    // Still subscribed, so the event is known, but nothing dangling is called.
    EXPECT_NO_THROW(Messenger<int32_t>::Broadcast(GameEvents::ITEM_HITTED, 3));
    // Broadcasting skips the dead listener without pruning it. The entry that stays also keeps the
    // default listener requirement satisfied, so no BroadcastException is thrown.
    EXPECT_EQ(MessengerInternal::ListenerCount(GameEvents::ITEM_HITTED), 1u);
}

}  // namespace
}  // namespace pelagic
