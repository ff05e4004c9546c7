/*
 * Drives animators through fixture controllers frame by frame and compares the callbacks, events,
 * times and warnings that come out with exact expectations. A typical test spawns an object,
 * writes parameters or calls Play, steps the game, then drains the shared call list with Take, so
 * that a check sees only what happened since the last one. Writes and Play change the state at the
 * next update, not at the call, and the first update goes no further than the default state unless
 * Play redirects it. The later fixture runs two animators side by side to compare skipped with
 * full updates.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "tests/engine/anim/AnimProbes.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/ScopedAssetsRoot.h"

namespace {

using animprobes::Calls;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Seconds per frame. At speed 1 a frame adds 0.1 of normalised time to Swim, 0.2 to Attack and
// 0.05 to Loop.
constexpr float kDt = 0.1f;

class AnimatorTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The list is static and outlives a test, so leftovers would show up in the first Take.
        Calls().clear();
    }
    void TearDown() override {
        // The base goes first, so that anything recorded while it tears down is dropped by the
        // clear as well.
        GameTest::TearDown();
        Calls().clear();
    }

    // One object "Shark" with an animator (plus `fields`) and the event receiver.
    engine::Animator* Spawn(const std::string& controller, const std::string& fields = "") {
        // `fields` is spliced in right after the controller's value, so text that is not empty
        // must bring its own leading comma, as in `, "speed": 2`. Doubled braces are fmt's escape
        // for a single one.
        LoadScene(fmt::format(R"({{"objects": [{{"name": "Shark", "components": [
            {{"type": "Animator", "controller": "{}"{}}}, {{"type": "AnimProbe"}}]}}]}})",
                              controller, fields));
        return Get<engine::Animator>("Shark");
    }

    static std::vector<std::string> Take() {
        std::vector<std::string> calls = std::move(Calls());
        // A moved-from vector is valid but its contents are unspecified; the clear guarantees that
        // the next records start from an empty list.
        Calls().clear();
        return calls;
    }
    static long Count(const std::vector<std::string>& calls, const std::string& call) {
        return std::count(calls.begin(), calls.end(), call);
    }
    // Looks through every logged line whatever its level, so the text passed in must be specific
    // enough to match only the message meant.
    static long WarningsWith(const std::string& text) {
        const auto& lines = engine::Log::Lines();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

private:
    // Controllers are read from the assets folder; the test ones live in the fixtures.
    engine::testing::ScopedAssetsRoot fixtures_{PELAGIC_TEST_FIXTURES};
};

// A frame adds 0.2 to the attack's normalised time, so five frames show 0.20 to 1.00, and the Hit
// event at 0.50 falls inside the third, between 0.40 and 0.60. An event sees its own time, not the
// time the frame ends at.
TEST_F(AnimatorTest, TriggerLeadsIntoAttackWhoseEventsAndBehaviourRunOnce) {
    engine::Animator* a = Spawn("anim/creature.json");
    ASSERT_NE(a, nullptr);
    Step(1, kDt);
    EXPECT_THAT(Take(), ElementsAre("enter:idle#1"));

    a->SetTrigger("Attack");
    Step(1, kDt);
    EXPECT_EQ(a->currentStateName(), "Attack");
    // Exit, enter, then time moves (the start event fires), then the update.
    EXPECT_THAT(Take(), ElementsAre("exit:idle", "enter:attack#1", "Note(swing)@0.00",
                                    "update:attack@0.20"));
    EXPECT_FALSE(a->GetBool("Attack")) << "the transition takes its trigger";

    Step(2, kDt);
    EXPECT_THAT(Take(), ElementsAre("update:attack@0.40", "Hit(3)@0.50", "update:attack@0.60"));
    Step(2, kDt);
    EXPECT_THAT(Take(), ElementsAre("update:attack@0.80", "Note(end)@1.00", "update:attack@1.00"));

    // The exit time is met at the clip end; the state is left on the next update.
    Step(1, kDt);
    EXPECT_THAT(Take(), ElementsAre("exit:attack", "enter:idle#2"));
    EXPECT_EQ(a->currentStateName(), "Idle");
    Step(20, kDt);
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(AnimatorTest, TriggerIsTakenOnlyByTheTransitionThatTestsIt) {
    engine::Animator* a = Spawn("anim/creature.json");
    Step(1, kDt);

    // Set twice before an update: one attack.
    a->SetTrigger("Attack");
    a->SetTrigger("Attack");
    // An attack takes five frames and the return to Idle a sixth, so twenty leave room for a
    // second attack if the two writes were counted separately.
    Step(20, kDt);
    EXPECT_EQ(Count(Take(), "enter:attack#1"), 1);
    EXPECT_EQ(a->currentStateName(), "Idle");

    // Set during the attack, where no transition tests it: kept, and taken back in Idle.
    a->SetTrigger("Attack");
    Step(2, kDt);
    ASSERT_EQ(a->currentStateName(), "Attack");
    a->SetTrigger("Attack");
    // With the two frames before, these bring the attack to 1.00 but not out of the state. Its
    // exit comes on the first of the next two updates and the new attack on the second.
    Step(3, kDt);
    EXPECT_TRUE(a->GetBool("Attack"));
    Step(2, kDt);  // back to Idle, then straight into the next attack
    auto calls = Take();
    EXPECT_EQ(Count(calls, "enter:attack#2"), 1);
    EXPECT_EQ(Count(calls, "enter:attack#3"), 1);
    EXPECT_FALSE(a->GetBool("Attack"));

    // Reset before an update: nothing happens.
    Step(10, kDt);
    a->SetTrigger("Attack");
    a->ResetTrigger("Attack");
    Step(5, kDt);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

// Swim gains 0.1 a frame at Speed 1. The first pass went by the exit point while Moving still
// held, so at 1.2 the state must wait until the second pass crosses it, between 1.8 and 1.9. The
// state is left one update after the crossing.
TEST_F(AnimatorTest, ExitTimeOnALoopingStateWaitsForItsPointInAPass) {
    engine::Animator* a = Spawn("anim/creature.json");
    a->SetBool("Moving", true);
    Step(1, kDt);  // enters Idle
    Step(1, kDt);  // Idle -> Swim, 0.1 into it
    ASSERT_EQ(a->currentStateName(), "Swim");
    Step(11, kDt);  // 1.2: past the point of the first pass
    a->SetBool("Moving", false);
    Step(7, kDt);  // 1.9: the point is reached during this frame's step
    EXPECT_EQ(a->currentStateName(), "Swim");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.9f, 1e-4f);
    Step(1, kDt);
    EXPECT_EQ(a->currentStateName(), "Idle");

    // A step that wraps into the next pass before reaching the point still counts as passing it.
    a->SetFloat("Speed", 2.5f);
    a->Play("Swim", 0, 0.8f);
    // Speed 2.5 makes a frame worth 0.25. The fraction of the pass drops from 0.8 to 0.05 here, so
    // comparing only the end fraction with the exit point would miss the crossing.
    Step(1, kDt);  // 0.8 -> 1.05
    ASSERT_EQ(a->currentStateName(), "Swim");
    Step(1, kDt);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateAndRestartOnlyWhenAllowed) {
    engine::Animator* a = Spawn("anim/creature.json");
    Step(1, kDt);
    Take();

    a->SetTrigger("Damaged");
    Step(1, kDt);
    EXPECT_THAT(Take(), ElementsAre("exit:idle", "enter:hurt#1"));
    // The number after # is counted by the behaviour on entry, so hurt#2 proves a real exit and
    // entry and not a state that simply ran on.
    a->SetTrigger("Damaged");
    Step(1, kDt);
    EXPECT_THAT(Take(), ElementsAre("exit:hurt", "enter:hurt#2")) << "hurt may restart itself";
    Step(2, kDt);
    EXPECT_THAT(Take(), ElementsAre("exit:hurt", "enter:idle#2"));

    // Holds while the condition does, without re-entering every frame.
    a->SetInteger("Mood", 7);
    // Ten updates with Mood still at 7 must give a single entry: the transition is not taken again
    // while its own target is the current state.
    Step(10, kDt);
    EXPECT_THAT(Take(), ElementsAre("exit:idle", "enter:sulk#1"));
    a->SetInteger("Mood", 3);
    Step(1, kDt);
    EXPECT_THAT(Take(), ElementsAre("exit:sulk", "enter:idle#3"));
}

TEST_F(AnimatorTest, PlayJumpsAtTheNextUpdate) {
    engine::Animator* a = Spawn("anim/creature.json");
    Step(1, kDt);
    Take();

    a->Play("Attack");
    EXPECT_EQ(a->currentStateName(), "Idle");
    Step(1, kDt);
    EXPECT_THAT(Take(), ElementsAre("exit:idle", "enter:attack#1", "Note(swing)@0.00",
                                    "update:attack@0.20"));

    a->Play("Attack");
    Step(1, kDt);
    EXPECT_THAT(Take(), ElementsAre("update:attack@0.40")) << "no time given: carries on";

    // An explicit time restarts even the current state, with an exit and an entry. An event lying
    // exactly on the start point fires too: Hit at 0.50, then the frame runs on to 0.70.
    a->Play("Attack", 0, 0.5f);
    Step(1, kDt);
    EXPECT_THAT(Take(),
                ElementsAre("exit:attack", "enter:attack#2", "Hit(3)@0.50", "update:attack@0.70"));

    a->Play("Nope");
    a->Play("Nope");
    Step(1, kDt);
    EXPECT_THAT(Take(), ElementsAre("update:attack@0.90"));
    EXPECT_EQ(WarningsWith("state \"Nope\" does not exist"), 1);
}

// A state whose transitions have no exit time can only be left after a parameter write: however
// long it has sat unchanged, each kind of write is seen at the next update, and a write of the
// value a parameter already holds changes nothing.
TEST_F(AnimatorTest, AStateThatSatStillLeavesOnTheFirstUpdateAfterAWrite) {
    struct Case {
        const char* name;
        std::function<void(engine::Animator*)> write;
        const char* state;
    };
    // Each write meets an animator at rest in Idle. The last row writes false to a bool that is
    // already false, so it expects the state it sat in.
    const Case cases[] = {
        {"bool", [](engine::Animator* a) { a->SetBool("Moving", true); }, "Swim"},
        {"int from any state", [](engine::Animator* a) { a->SetInteger("Mood", 7); }, "Sulk"},
        {"trigger", [](engine::Animator* a) { a->SetTrigger("Attack"); }, "Attack"},
        {"the same value", [](engine::Animator* a) { a->SetBool("Moving", false); }, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene::Get().Clear();
        engine::Animator* a = Spawn("anim/creature.json");
        Step(40, kDt);
        ASSERT_EQ(a->currentStateName(), "Idle");
        c.write(a);
        Step(1, kDt);
        EXPECT_EQ(a->currentStateName(), c.state);
    }
}

struct LoopCase {
    const char* name;
    float speed;
    float start;  // normalised time Play starts at
    int frames;
    float dt;
    std::vector<std::string> expected;
};

TEST_F(AnimatorTest, EventsFireOncePerLoopPassInTimeOrder) {
    // The state is 2 s long with events at its start (a), middle (b) and end (c).
    const LoopCase cases[] = {
        {"frame by frame",
         1.0f,
         0.0f,
         25,
         kDt,
         {"Tick(a)@0.00", "Tick(b)@0.50", "Tick(c)@1.00", "Tick(a)@1.00"}},
        {"one frame over several passes",
         20.0f,
         0.0f,
         1,
         0.25f,
         {"Tick(a)@0.00", "Tick(b)@0.50", "Tick(c)@1.00", "Tick(a)@1.00", "Tick(b)@1.50",
          "Tick(c)@2.00", "Tick(a)@2.00", "Tick(b)@2.50"}},
        {"started half-way", 1.0f, 0.5f, 15, kDt, {"Tick(b)@0.50", "Tick(c)@1.00", "Tick(a)@1.00"}},
        {"played backwards",
         -20.0f,
         0.75f,
         1,
         kDt,
         {"Tick(b)@0.50", "Tick(a)@0.00", "Tick(c)@0.00"}},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Animator* a = Spawn("anim/events.json");
        a->speed = c.speed;
        a->Play("Loop", 0, c.start);
        Step(c.frames, c.dt);
        // Emptying the list here also keeps one case's events out of the next.
        EXPECT_THAT(Take(), ::testing::ElementsAreArray(c.expected));
    }
}

TEST_F(AnimatorTest, EventThatSwitchesTheObjectOffEndsTheUpdate) {
    // A popup: its flash ends with an event that hides it; it is shown and flashed again later.
    engine::Animator* a = Spawn("anim/events.json");
    // The first frame enters Loop and fires its start event, which Take throws away so that only
    // Flash's events are compared.
    Step(1, kDt);
    Take();
    a->Play("Flash");
    Step(10, kDt);
    EXPECT_THAT(Take(), ElementsAre("Hide@1.00"));
    EXPECT_FALSE(Find("Shark")->activeSelf());
    Step(5, kDt);
    EXPECT_THAT(Take(), IsEmpty());

    Find("Shark")->SetActive(true);
    // No frame has run since SetActive(true), so the reset came from the switching and not from an
    // update.
    EXPECT_EQ(a->currentStateName(), "Loop") << "switching off reset it";
    a->Play("Flash");
    Step(10, kDt);
    EXPECT_THAT(Take(), ElementsAre("Hide@1.00"));
}

// One second of frames under a given mix of clocks. The rates multiply: animator speed 2 with a
// speed parameter of 0.25 gives 0.5. A time scale of 0 stops the Normal mode, while UnscaledTime
// still reaches 1.
struct ClockCase {
    const char* name;
    float speed;
    float speed_parameter;
    float time_scale;
    const char* update_mode;
    float expected;  // normalised time after one second of frames
};

TEST_F(AnimatorTest, TimeScalesWithSpeedsAndFollowsItsClock) {
    const ClockCase cases[] = {
        {"plain", 1.0f, 1.0f, 1.0f, "Normal", 1.0f},
        {"animator speed", 2.0f, 1.0f, 1.0f, "Normal", 2.0f},
        {"speed parameter", 2.0f, 0.25f, 1.0f, "Normal", 0.5f},
        {"slow motion", 1.0f, 1.0f, 0.5f, "Normal", 0.5f},
        {"paused", 1.0f, 1.0f, 0.0f, "Normal", 0.0f},
        {"paused, unscaled", 1.0f, 1.0f, 0.0f, "UnscaledTime", 1.0f},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Animator* a =
            Spawn("anim/creature.json",
                  fmt::format(R"(, "speed": {}, "updateMode": "{}")", c.speed, c.update_mode));
        a->SetFloat("Speed", c.speed_parameter);
        // Without Moving, a run that crosses Swim's exit point could drop into Idle, and the time
        // read below would be Idle's.
        a->SetBool("Moving", true);  // stays swimming
        a->Play("Swim", 0, 0.0f);
        // timeScale is static and outlives the case, so it is changed only after the scene is set
        // up and put back before the next one.
        engine::Time::timeScale = c.time_scale;
        Step(10, kDt);
        EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, c.expected, 1e-4f);
        // speedMultiplier reports the state's parameter without the animator's own speed: 0.25 in
        // the third case, although speed is 2.
        EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).speedMultiplier, c.speed_parameter, 1e-6f);
        engine::Time::timeScale = 1.0f;
    }
}

TEST_F(AnimatorTest, SwitchingOffStopsAndResetsIt) {
    engine::Animator* a = Spawn("anim/creature.json");
    Step(1, kDt);
    a->Play("Swim");
    a->SetInteger("Mood", 2);
    Step(5, kDt);
    Take();

    a->SetEnabled(false);
    Step(5, kDt);
    EXPECT_THAT(Take(), IsEmpty());
    // Read while still disabled: switching off has itself gone back to the default state and the
    // default values, Mood from 2 to 0.
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_EQ(a->GetInteger("Mood"), 0);
    a->SetEnabled(true);
    Step(1, kDt);
    // The count goes on to 2 because the behaviour object survives the reset.
    EXPECT_THAT(Take(), ElementsAre("enter:idle#2")) << "entered again, without an exit first";
}

TEST_F(AnimatorTest, KeepStateOnDisableHoldsTimeAndParameters) {
    engine::Animator* a = Spawn("anim/creature.json", R"(, "keepAnimatorStateOnDisable": true)");
    Step(1, kDt);
    a->Play("Swim");
    a->SetInteger("Mood", 2);
    Step(5, kDt);
    Take();

    Find("Shark")->SetActive(false);
    Step(5, kDt);
    Find("Shark")->SetActive(true);
    EXPECT_EQ(a->currentStateName(), "Swim");
    EXPECT_EQ(a->GetInteger("Mood"), 2);
    Step(1, kDt);
    // Five frames of Swim give 0.5 and this one makes 0.6. The five frames spent switched off add
    // nothing.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-4f);
    EXPECT_THAT(Take(), IsEmpty()) << "no state entered again";
}

TEST_F(AnimatorTest, EachAnimatorHasItsOwnBehavioursAndValues) {
    LoadScene(R"({"objects": [
        {"name": "A", "components": [{"type": "Animator", "controller": "anim/creature.json"}]},
        {"name": "B", "components": [{"type": "Animator", "controller": "anim/creature.json"}]}]})");
    Get<engine::Animator>("A")->SetInteger("Mood", 7);
    engine::Instantiate(*Find("B"));
    Step(1, kDt);
    // Had the three animators shared one behaviour, its count would run #1, #2, #3. The copy was
    // made from B, whose Mood was never written, so only A goes on to Sulk in the next frame.
    EXPECT_THAT(Take(), ElementsAre("enter:idle#1", "enter:idle#1", "enter:idle#1"));
    Step(1, kDt);
    EXPECT_THAT(Take(), ElementsAre("exit:idle", "enter:sulk#1"));
    EXPECT_EQ(Get<engine::Animator>("B")->currentStateName(), "Idle");
}

// One warning covers the two writes and the read of the missing parameter. A setter of the wrong
// kind is refused rather than converted, so Moving stays false and Speed keeps its default of 1.
TEST_F(AnimatorTest, MisusedParametersWarnOnceAndChangeNothing) {
    engine::Animator* a = Spawn("anim/creature.json");
    a->SetBool("Nope", true);
    a->SetBool("Nope", true);
    EXPECT_FALSE(a->GetBool("Nope"));
    a->SetFloat("Moving", 1.0f);
    a->SetFloat("Moving", 1.0f);
    a->SetTrigger("Speed");
    Step(3, kDt);
    EXPECT_EQ(WarningsWith("parameter \"Nope\" does not exist in anim/creature.json"), 1);
    EXPECT_EQ(WarningsWith("SetFloat on parameter \"Moving\", which is a bool"), 1);
    EXPECT_EQ(WarningsWith("SetTrigger on parameter \"Speed\", which is a float"), 1);
    EXPECT_FALSE(a->GetBool("Moving"));
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.0f);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ControllerSetAtRunTimeStartsFromItsDefaults) {
    LoadScene(R"({"objects": [{"name": "Shark", "components": [{"type": "AnimProbe"}]}]})");
    auto* a = Find("Shark")->AddComponent<engine::Animator>();
    auto creature = engine::AssetTraits<engine::AnimatorController>::Load("anim/creature.json");
    ASSERT_TRUE(creature.ok()) << creature.error();
    // Only the field is assigned, with no further call to make the animator start over. The
    // trigger written before the first frame is kept: frame one enters Idle and frame two takes
    // the transition to Attack.
    a->controller.asset = creature.value();
    a->SetTrigger("Attack");
    Step(2, kDt);
    EXPECT_EQ(a->currentStateName(), "Attack");

    auto events = engine::AssetTraits<engine::AnimatorController>::Load("anim/events.json");
    ASSERT_TRUE(events.ok()) << events.error();
    a->controller.asset = events.value();
    // Read before any step: the swap shows at once, while entering the new default state waits for
    // the next update.
    EXPECT_EQ(a->currentStateName(), "Loop");
    Take();
    Step(1, kDt);
    EXPECT_THAT(Take(), ElementsAre("Tick(a)@0.00")) << "the new default state is entered";
}

TEST_F(AnimatorTest, AnimatorWithoutControllerStandsStill) {
    LoadScene(R"({"objects": [{"name": "Empty", "components": [{"type": "Animator"}]}]})");
    engine::Animator* a = Get<engine::Animator>("Empty");
    a->SetTrigger("Attack");
    a->Play("Attack");
    Step(3, kDt);
    EXPECT_EQ(a->currentStateName(), "");
    // With no current state not even the empty name matches, although currentStateName returns an
    // empty string.
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).IsName(""));
    EXPECT_EQ(WarningsWith("it has no controller"), 1);
}

TEST_F(AnimatorTest, EventsThatReachNoMethodWarnOnce) {
    engine::Animator* a = Spawn("anim/events.json");
    a->Play("Odd");
    // The passes meet the same events again, so this shows that a repeat adds no second warning.
    // The empty list shows that Hit is not called with a converted or default argument.
    Step(25, kDt);  // two and a half passes
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(WarningsWith("animation event \"Hit\" of state \"Odd\" in anim/events.json passes "
                           "\"not a number\" but AnimProbe.Hit takes int"),
              1);
    EXPECT_EQ(WarningsWith("animation event \"Nobody\" of state \"Odd\" in anim/events.json has "
                           "no receiver"),
              1);
}

// Two animators on one controller: "Quiet" swims in Drift, whose behaviour says it is steady, and
// "Twin" in Glide, the same clip with an eager behaviour, so the twin is updated in full every
// frame. Whatever game code does to both, their times must agree to the last bit.
class QuietAnimatorTest : public AnimatorTest {
protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        // The counters are static, so updates made in an earlier test would be added to this
        // one's.
        animprobes::TempoSMB::steady_updates = 0;
        animprobes::TempoSMB::eager_updates = 0;
        LoadScene(R"({"objects": [
            {"name": "Quiet", "components": [{"type": "Animator", "controller": "anim/quiet.json"},
                                             {"type": "AnimProbe"}]},
            {"name": "Twin", "components": [{"type": "Animator", "controller": "anim/quiet.json"},
                                            {"type": "AnimProbe"}]}]})");
        quiet_ = Get<engine::Animator>("Quiet");
        twin_ = Get<engine::Animator>("Twin");
        // Takes effect at the first update, so the twin is in Glide from the first frame on. Quiet
        // is left in the default state, Drift.
        twin_->Play("Glide");
    }
    static float TimeOf(const engine::Animator* a) {
        return a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    }
    engine::Animator* quiet_ = nullptr;
    engine::Animator* twin_ = nullptr;
};

// Each disturbance reaches both animators before the same frame. A speed of 0.6 lasts one frame,
// since OnStateUpdate writes Tempo back after time has moved; a quiet animator that went on
// skipping the call would keep 0.6 and fail the speed comparison.
TEST_F(QuietAnimatorTest, AQuietAnimatorKeepsTheTimeOfOneUpdatedInFull) {
    struct Disturbance {
        int frame;
        const char* what;
        std::function<void(engine::Animator*)> apply;
    };
    const Disturbance disturbances[] = {
        {40, "game code writes speed", [](engine::Animator* a) { a->speed = 0.6f; }},
        {90, "the speed parameter changes",
         [](engine::Animator* a) { a->SetFloat("Tempo", 0.8f); }},
        {140, "the same value is written again",
         [](engine::Animator* a) { a->SetFloat("Tempo", 0.8f); }},
        {190, "time is unscaled",
         [](engine::Animator* a) { a->updateMode = engine::AnimatorUpdateMode::UnscaledTime; }},
    };
    // Uneven steps make rounding visible: adding up skipped time and scaling it later can give
    // other low bits than advancing frame by frame.
    const float dts[] = {0.013f, 0.021f, 0.0166667f, 0.031f, 0.0072f};
    for (int frame = 0; frame < 240; ++frame) {
        for (const Disturbance& d : disturbances) {
            if (d.frame == frame) {
                SCOPED_TRACE(d.what);
                d.apply(quiet_);
                d.apply(twin_);
            }
        }
        // Both have run on unscaled time since frame 190, so halving the scale from frame 200 on
        // must not pull them apart.
        engine::Time::timeScale = frame >= 200 ? 0.5f : 1.0f;
        Step(1, dts[frame % 5]);
        ASSERT_EQ(TimeOf(quiet_), TimeOf(twin_)) << "frame " << frame;
        ASSERT_EQ(quiet_->speed, twin_->speed) << "frame " << frame;
    }
    engine::Time::timeScale = 1.0f;
    EXPECT_GT(TimeOf(quiet_), 5.0f);
    EXPECT_EQ(quiet_->currentStateName(), "Drift");
    EXPECT_EQ(animprobes::TempoSMB::eager_updates, 240);
    // The steady behaviour ran only on updates that followed a change: the first, the ones after
    // a write of speed or of the parameter.
    EXPECT_LT(animprobes::TempoSMB::steady_updates, 10);
}

TEST_F(QuietAnimatorTest, AQuietAnimatorStillHearsEveryWriteAndPlay) {
    Step(5, kDt);
    quiet_->SetBool("Go", true);
    Step(1, kDt);
    EXPECT_EQ(quiet_->currentStateName(), "Dash") << "a write wakes it";
    quiet_->SetBool("Go", false);
    Step(1, kDt);
    EXPECT_EQ(quiet_->currentStateName(), "Drift");
    Step(5, kDt);
    quiet_->Play("Dash", 0, 0.0f);
    Step(1, kDt);
    EXPECT_EQ(quiet_->currentStateName(), "Dash") << "so does a Play";
    Step(10, kDt);
    EXPECT_EQ(quiet_->currentStateName(), "Drift");
    quiet_->SetEnabled(false);
    quiet_->SetEnabled(true);
    Step(1, kDt);
    // The expected value comes to about 0.290, the progress of one 0.1 s frame counted from 0.
    // Without the reset, the time already spent in Drift would be included.
    EXPECT_FLOAT_EQ(TimeOf(quiet_), static_cast<float>(0.1 * 1.25 * 1.3 * 1.25 / 0.7))
        << "a reset starts the default state over (speed keeps what the behaviour wrote)";
}

TEST_F(AnimatorTest, AnUpdateIntervalAdvancesByTheSummedTimeFiringEveryEvent) {
    LoadScene(R"({"objects": [
        {"name": "Far", "components": [{"type": "Animator", "controller": "anim/quiet.json"},
                                       {"type": "AnimProbe"}]},
        {"name": "Near", "components": [{"type": "Animator", "controller": "anim/quiet.json"},
                                        {"type": "AnimProbe"}]}]})");
    auto* far = Get<engine::Animator>("Far");
    auto* near = Get<engine::Animator>("Near");
    far->SetBool("Go", true);
    Step(1, kDt);  // both enter Drift; the write takes them into Dash at the next update
    near->SetBool("Go", true);
    ASSERT_EQ(far->updateInterval(), 1);
    far->SetUpdateInterval(4);
    EXPECT_EQ(far->updateInterval(), 4);

    auto time_of = [](const engine::Animator* a) {
        return a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    };
    // Within one interval the far animator stands still at least once, and moves by the time of
    // all the frames it waited when it does.
    float last = time_of(far);
    int still = 0;
    for (int frame = 0; frame < 8; ++frame) {
        Step(1, kDt);
        // Exact comparison is enough to detect standing still: a skipped frame leaves the value
        // untouched, while an update moves it by the time of the frames it waited.
        if (time_of(far) == last)
            ++still;
        last = time_of(far);
    }
    EXPECT_EQ(still, 6) << "two updates in eight frames";
    EXPECT_EQ(far->currentStateName(), "Dash");
    // Near has moved in each of the eight frames. Far may still hold time it has not applied, and
    // its next update must include that time for the two to agree.
    far->SetUpdateInterval(1);
    Step(1, kDt);
    EXPECT_NEAR(time_of(far), time_of(near), 1e-5f) << "back to every frame, it caught up";
    // Both passed the same event points, each once.
    const auto calls = Take();
    // Both animators write to the same list, so a count of 2 is one kick from each. The points lie
    // one pass apart, and a far update that covers several frames still reports each event at the
    // event's own time.
    for (const char* kick :
         {"Note(kick)@0.33", "Note(kick)@1.33", "Note(kick)@2.33", "Note(kick)@3.33"})
        EXPECT_EQ(Count(calls, kick), 2) << kick;
    // An interval below 1 is raised to 1, which means an update every frame.
    far->SetUpdateInterval(0);
    EXPECT_EQ(far->updateInterval(), 1);
}

}  // namespace
