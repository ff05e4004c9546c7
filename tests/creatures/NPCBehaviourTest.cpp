/*
 * These tests drive one creature and the player's whale through small generated scenes and check
 * how hits, distance, night and death change the creature. Load builds the scene, steps one frame,
 * looks up both actors, initialises the creature and attaches the event counters, so it has to run
 * before a test uses the fixture's pointers. A test then places the whale, deals damage or forces
 * a state, steps a fixed number of frames and reads state, health, position or the popup. The
 * counters live in one global that Load clears, which keeps looped cases apart. The last test
 * instead compares two whole runs as text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/MonoPull.h"
#include "creatures/BotController.h"
#include "creatures/NPCBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/math/Random.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Transform.h"
#include "player/PlayerController.h"
#include "player/PlayerStats.h"
#include "tests/creatures/CreatureScene.h"
#include "tests/testkit/GameTest.h"
#include "ui/InGamePopup.h"
#include "world/DayNightController.h"

namespace {

using pelagic::InGamePopup;
using pelagic::InterractableType;
using pelagic::NPCBehaviour;
using States = pelagic::NPCBehaviour::States;
using pelagic::testing::CreatureScene;
using pelagic::testing::CreatureSceneOptions;

// Fifty steps make one simulated second, so Step(40, kDt) below stands for 0.8 s.
constexpr float kDt = 0.02f;  // one physics step a frame

// Counts what a creature tells its listeners.
struct Listener {
    int deaths = 0;
    int hits = 0;
};
// A global, because the delegates are built from free functions named as template arguments, which
// have no object to keep a count in.
Listener g_heard;
void HeardDeath(NPCBehaviour*) {
    ++g_heard.deaths;
}
void HeardHit(NPCBehaviour*) {
    ++g_heard.hits;
}

// Tests call Load once per case; each call replaces the pointers below and zeroes the counters, so
// values from an earlier case must not be carried over.
class NPCBehaviourTest : public engine::testing::GameTest {
protected:
    // Loads the sea and initialises the creature standing in it, as its spawner would.
    NPCBehaviour* Load(CreatureSceneOptions o = {}) {
        LoadScene(CreatureScene(o));
        // One frame runs before the lookups and before Init, so the creature is initialised in a
        // scene that is already running.
        Step(1, kDt);
        shark = Get<NPCBehaviour>("Shark");
        whale = Get<pelagic::PlayerController>("Player");
        shark->Init();
        // Cleared and subscribed after Init, so the counts hold only what the test itself causes.
        g_heard = {};
        shark->OnDeath.Subscribe(engine::Delegate<NPCBehaviour*>::Function<&HeardDeath>());
        shark->OnHit.Subscribe(engine::Delegate<NPCBehaviour*>::Function<&HeardHit>());
        return shark;
    }
    // Takes a world position and needs Load first, since whale is null until then.
    void PutWhale(engine::Vector3 at) { whale->transform()->SetPosition(at); }
    // Returns the first of the two pooled popups that is active, or null when neither is showing.
    // Both objects have to exist in the scene, because the result of the lookup is used unchecked.
    InGamePopup* ShownPopup() {
        for (const char* path : {"Pull/Popup/Ready", "Pull/Popup/Template"}) {
            auto* p = Get<InGamePopup>(path);
            if (p->gameObject()->activeSelf())
                return p;
        }
        return nullptr;
    }
    int WhaleHealth() const { return whale->Stats()->GetCurrentValue(pelagic::StatType::health); }

    // Refers to the global rather than copying it, so it shows new counts as soon as a handler
    // runs.
    Listener& listener = g_heard;
    NPCBehaviour* shark = nullptr;
    pelagic::PlayerController* whale = nullptr;
};

TEST_F(NPCBehaviourTest, LethalDamageLeavesZeroRaisesOnDeathOnceAndNoHit) {
    struct Case {
        int damage;
        bool eatable_corpse;
    };
    // The creature starts with 10 health: 10 hits zero exactly, while 25 and 1000 overshoot and
    // must still leave 0, not a negative number. The last case also turns off the edible corpse,
    // so the type stays Enemy after death.
    for (const Case c : {Case{10, true}, Case{25, true}, Case{1000, false}}) {
        SCOPED_TRACE(::testing::Message() << "damage " << c.damage);
        NPCBehaviour* npc =
            Load({std::string(R"("eatable_corpse": )") + (c.eatable_corpse ? "true" : "false")});
        ASSERT_EQ(npc->interractale_type(), InterractableType::Enemy) << "alive it is a foe";
        npc->TakeDamage(c.damage);
        EXPECT_EQ(npc->HP(), 0);
        EXPECT_TRUE(npc->Dead());
        EXPECT_EQ(listener.deaths, 1);
        EXPECT_EQ(listener.hits, 0);
        EXPECT_EQ(npc->interractale_type(),
                  c.eatable_corpse ? InterractableType::Food : InterractableType::Enemy);
        // A few frames pass first, so the corpse is hit again after its death handling has begun
        // and not just within the same frame.
        Step(5, kDt);
        npc->TakeDamage(c.damage);
        npc->SetState(States::Agressive);
        EXPECT_EQ(listener.deaths, 1) << "a second hit on the corpse does nothing";
        EXPECT_EQ(listener.hits, 0);
        EXPECT_EQ(npc->state, States::Idle) << "a corpse ignores state changes";
    }
}

TEST_F(NPCBehaviourTest, ASurvivedHitShowsTheAmountInRedAtTheHeadAndProvokes) {
    struct Case {
        int damage;
        bool coward;
        const char* text;
        int hp;
        States state;
    };
    // Even a hit of 0 counts as a hit and provokes. The text is a minus sign followed by the
    // amount, so -3 reads "--3" while health stays at 10. Being a coward changes only the
    // resulting state, Panic in place of Agressive.
    const Case cases[] = {
        {0, false, "-0", 10, States::Agressive},
        {4, false, "-4", 6, States::Agressive},
        {4, true, "-4", 6, States::Panic},
        {-3, false, "--3", 10, States::Agressive},  // a negative amount never heals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NPCBehaviour* npc = Load({std::string(R"("coward": )") + (c.coward ? "true" : "false")});
        npc->TakeDamage(c.damage);
        EXPECT_EQ(npc->HP(), c.hp);
        EXPECT_EQ(listener.hits, 1);
        EXPECT_EQ(npc->state, c.state);
        EXPECT_TRUE(npc->Agrro());
        InGamePopup* popup = ShownPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->text->text, c.text);
        EXPECT_EQ(popup->color, engine::Color::red);
        // Head at (0, -20, 30) facing +z: the text sits 2 right, 2 up and 2 back of it.
        const engine::Vector3 at = popup->transform()->position();
        EXPECT_NEAR(at.x, 2.0f, 1e-4f);
        EXPECT_NEAR(at.y, -18.0f, 1e-4f);
        EXPECT_NEAR(at.z, 28.0f, 1e-4f);
    }
}

TEST_F(NPCBehaviourTest, AHitCowardFleesAtDashSpeedOnAFlatHeading) {
    NPCBehaviour* npc = Load({R"("coward": true)"});
    npc->TakeDamage(1);
    ASSERT_EQ(npc->state, States::Panic);
    const engine::Vector3 start = npc->transform()->position();
    Step(50, kDt);
    const engine::Vector3 moved = npc->transform()->position() - start;
    EXPECT_NEAR(moved.y, 0.0f, 1e-3f) << "the heading is horizontal";
    // This is the straight distance from start to end, not the path length, so a flight that
    // curves gives less than speed times time.
    const float run = std::sqrt(moved.x * moved.x + moved.z * moved.z);
    EXPECT_GT(run, 4.0f);
    EXPECT_LE(run, 6.0f + 1e-3f) << "no faster than dash_speed over one second";
}

TEST_F(NPCBehaviourTest, AProvokedCreatureCalmsOnlyBeyondCalmDownDistance) {
    // A creature that cannot move: its head stays at (0, -20, 31).
    struct Case {
        float whale_z;
        bool coward;
        States after;
    };
    // Distances are counted from the head at z 31: 71 - 31 = 40 equals the calm-down distance and
    // keeps the creature provoked, while 71.5 gives 40.5 and calms it. The comparison is therefore
    // strict.
    const Case cases[] = {
        {71.0f, true, States::Panic},  // exactly calm_down_distance away: still fleeing
        {71.5f, true, States::Idle},
        {71.0f, false, States::Agressive},
        {72.0f, false, States::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "whale at z " << c.whale_z << " coward " << c.coward);
        NPCBehaviour* npc =
            Load({std::string(R"("dash_speed": 0, "rotation_speed": 0, "coward": )") +
                  (c.coward ? "true" : "false")});
        // Moves the head one unit ahead of the body at z 30; with both speeds at zero the measured
        // distance changes only with the whale's place.
        Get<engine::Transform>("Shark/Head")->localPosition = engine::Vector3(0, 0, 1);
        PutWhale({0, -20, c.whale_z});
        npc->TakeDamage(1);
        Step(40, kDt);  // two range checks
        EXPECT_EQ(npc->state, c.after);
        // The provoked flag must drop together with the return to Idle, not linger after it.
        EXPECT_EQ(npc->Agrro(), c.after != States::Idle);
    }
}

TEST_F(NPCBehaviourTest, AtNightAnAgressiveCreatureSeesRootTwoFartherAndChasesTwiceAsFar) {
    // distanceAgressive 400: 20 units by day, 28.28 at night; calm_down_distance 40, then 80.
    struct Case {
        bool night;
        float distance;
        States state;
    };
    // The sight limit is kept as a squared distance, so doubling it stretches the radius by root
    // two. By day 19.5 squared is 380, under 400, and 21 squared is 441, over it. At night 28
    // squared is 784, under 800, and 28.6 squared is about 818, over it.
    const Case cases[] = {
        {false, 19.5f, States::Agressive},
        {false, 21.0f, States::Idle},
        {true, 28.0f, States::Agressive},
        {true, 28.6f, States::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "night " << c.night << " at " << c.distance);
        NPCBehaviour* npc = Load({R"("agressive": true, "dash_speed": 0)"});
        if (c.night) {
            auto* cycle = Get<pelagic::DayNightController>("DayNight");
            cycle->currentPhase = pelagic::DayPhase::Dusk;
            cycle->currentCycleTime = 80000.0f;
            Step(1, kDt);  // the cycle turns to night and tells the creature
            ASSERT_EQ(cycle->currentPhase, pelagic::DayPhase::Night);
            EXPECT_FLOAT_EQ(npc->calm_down_distance, 80.0f);
            EXPECT_FLOAT_EQ(npc->distanceAgressive, 800.0f);
        }
        // The whale is placed after the switch to night, so the steps that follow test sight with
        // the doubled limit.
        PutWhale({0, -20, 30.0f + c.distance});
        Step(2, kDt);
        EXPECT_EQ(npc->state, c.state);
    }
}

// A squared sight limit of 10000 reaches 100 units, so the whale about 30 away is noticed at once.
TEST_F(NPCBehaviourTest, LiveCreaturesKeepFiveUnitsUnderTheSurface) {
    // One placed too high, one chasing the whale at the surface.
    NPCBehaviour* npc = Load({.creature_fields = R"("agressive": true, "distanceAgressive": 10000)",
                              .whale_at = "[0, -1, 0]",
                              .shark_at = "[0, -2, 30]"});
    // Starts far below the creatures' depth so that the first frame replaces it. Heights are read
    // only after a step, so the starting height of -2 is not counted, and equality with -5 shows
    // the limit is both reached and kept.
    float highest = -1000.0f;
    for (int i = 0; i < 200; ++i) {
        Step(1, kDt);
        highest = std::max(highest, npc->transform()->position().y);
    }
    EXPECT_EQ(npc->state, States::Agressive);
    EXPECT_FLOAT_EQ(highest, -5.0f);
    EXPECT_LT(std::abs(npc->transform()->position().z), 29.0f) << "it did chase the whale";
}

TEST_F(NPCBehaviourTest, TheDeathSequenceByDeadTimer) {
    struct Case {
        float dead_timer;
        float top;     // the height the corpse has reached after 4.9 s
        bool removed;  // gone after 6 s
    };
    // The corpse rises one unit a second from -5. With 10 s it reaches -1 after four seconds and
    // is held there; with 3 s it ends at -2. Only the first is gone by six seconds.
    const Case cases[] = {
        {10.0f, -1.0f, true},
        {3.0f, -5.0f + 3.0f, false},  // floats for 3 s, then lies where it stopped
        {0.0f, -5.0f, false},         // flips at once, neither floats nor disappears
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "dead_timer " << c.dead_timer);
        NPCBehaviour* npc =
            Load({.creature_fields = "\"dead_timer\": " + std::to_string(c.dead_timer),
                  .shark_at = "[0, -5, 30]"});
        npc->TakeDamage(100);
        EXPECT_NEAR(npc->transform()->eulerAngles().z, 180.0f, 1e-3f) << "belly-up at once";
        StepSeconds(4.9f, kDt);
        // Stops the case here if the corpse went too early, because npc is read on the next lines.
        ASSERT_NE(Find("Shark"), nullptr);
        EXPECT_NEAR(npc->transform()->position().y, c.top, 0.05f);
        // The allowance is one frame of rising, 1 unit/s times 0.02 s, plus rounding.
        EXPECT_LE(npc->transform()->position().y, -1.0f + kDt + 1e-4f);
        StepSeconds(1.1f, kDt);
        // Looks the creature up by name, since npc must not be used once the object may be gone.
        EXPECT_EQ(Find("Shark") == nullptr, c.removed);
    }
}

// Clock times are 0.5, 0.7, 1.45 and 1.8 s. The first bite lands between 0.5 and 0.7 s, so with a
// one-second cooldown the second cannot come before 1.5 s, and each bite takes 3 health.
TEST_F(NPCBehaviourTest, AnAttackAnimationBitesTheWhaleOncePerCooldown) {
    NPCBehaviour* npc = Load({R"("dash_speed": 0, "attack_cd": 1)"});
    PutWhale({0, -20, 33});  // 2 from the head, inside attack_range
    const int health = WhaleHealth();
    // Enters battle directly, without a hit, so the creature's health and events play no part.
    npc->ToBattleState();
    StepSeconds(0.5f, kDt);
    EXPECT_EQ(WhaleHealth(), health) << "in range is noticed on the 0.6 s check";
    StepSeconds(0.2f, kDt);  // the check at 0.6 s, then the attack state
    EXPECT_TRUE(npc->AttackRange());
    EXPECT_EQ(WhaleHealth(), health - 3);
    StepSeconds(0.75f, kDt);
    EXPECT_EQ(WhaleHealth(), health - 3) << "the cooldown holds the next bite";
    StepSeconds(0.35f, kDt);
    EXPECT_EQ(WhaleHealth(), health - 6);
}

TEST_F(NPCBehaviourTest, AHostileCreatureInAttackRangeStopsButKeepsTurningToTheWhale) {
    // The whale is within 10 units from the start, yet the range flag is refreshed only by the
    // periodic check, which leaves time to see the charge: at 6 units a second, 0.3 s covers at
    // most 1.8 units.
    NPCBehaviour* npc = Load({R"("dash_speed": 6, "rotation_speed": 0.5, "attack_range": 10)"});
    PutWhale({3, -20, 31});  // beside the head, which faces +z
    npc->ToBattleState();
    StepSeconds(0.3f, kDt);
    const engine::Vector3 charging = npc->transform()->position();
    EXPECT_GT(charging.z, 30.5f) << "out of range until the first check: it charges";
    StepSeconds(0.4f, kDt);  // the check at 0.6 s finds the whale in range
    ASSERT_TRUE(npc->AttackRange());
    const engine::Vector3 stopped = npc->transform()->position();
    const float yaw = npc->transform()->eulerAngles().y;
    StepSeconds(0.5f, kDt);
    // Exact equality is meant: the body may not creep at all while it turns.
    EXPECT_EQ(npc->transform()->position(), stopped);
    EXPECT_GT(npc->transform()->eulerAngles().y, yaw + 1.0f) << "still turning toward +x";
}

TEST_F(NPCBehaviourTest, PassiveCreaturesHaveNoHealthAndStayEdible) {
    // Two separate settings make a creature passive: being typed as Food, or having no animation
    // reference. Both must give the same result.
    for (const char* fields : {R"("obj_interractable_type": "Food")", R"("anim_ref": null)"}) {
        SCOPED_TRACE(fields);
        NPCBehaviour* npc = Load({fields});
        EXPECT_EQ(npc->HP(), 0);
        EXPECT_EQ(npc->interractale_type(), InterractableType::Food);
        npc->TakeDamage(3);
        // Neither count can be negative, so a zero sum means neither event was raised.
        EXPECT_EQ(listener.hits + listener.deaths, 0);
        EXPECT_EQ(ShownPopup(), nullptr);
        const engine::Vector3 at = npc->transform()->position();
        Step(50, kDt);
        EXPECT_EQ(npc->transform()->position(), at);
    }
}

TEST_F(NPCBehaviourTest, ASelfInitialisedCreatureStaysStillUntilItPanics) {
    struct Case {
        bool coward;
        bool moves;
        States state;
    };
    for (const Case c : {Case{true, true, States::Panic}, Case{false, false, States::Agressive}}) {
        SCOPED_TRACE(::testing::Message() << "coward " << c.coward);
        // Loads the scene directly because Load would call Init itself and hide whether the
        // creature does so on its own. The counters are not attached here and the fixture's
        // pointers are not set.
        LoadScene(
            CreatureScene({std::string(R"("selfInitialize": true, "mobility": 1, "coward": )") +
                           (c.coward ? "true" : "false")}));
        Step(1, kDt);
        auto* npc = Get<NPCBehaviour>("Shark");
        EXPECT_EQ(npc->HP(), 10) << "initialised when enabled";
        EXPECT_TRUE(npc->block);
        const engine::Vector3 at = npc->transform()->position();
        // Mobility is 1, so three seconds without movement come from the block and not from a
        // chance to stay idle.
        StepSeconds(3.0f, kDt);
        EXPECT_EQ(npc->transform()->position(), at) << "blocked";
        npc->TakeDamage(1);
        EXPECT_EQ(npc->state, c.state);
        EXPECT_EQ(ShownPopup(), nullptr) << "no damage numbers";
        Step(25, kDt);
        // Panic overrides the block, but hostility does not: the coward has moved after half a
        // second while the other stands where it was.
        EXPECT_EQ(npc->transform()->position() != at, c.moves);
    }
}

// The population runs its creatures' idle/walk periods and range checks on one clock; a creature
// with no population running keeps them as its own routines. Both must play out the same:
// the same frames, and where several fall due in one frame the same order, which shows in the
// random headings and periods they draw.
TEST_F(NPCBehaviourTest, ThePopulationsClockKeepsTheTimingOfTheCreaturesOwnRoutines) {
    // Plays one scripted scenario and returns it as text, with the flag choosing whether the
    // population's clock or the creatures' own routines keep time.
    auto play = [&](bool population_runs) {
        LoadScene(
            CreatureScene({R"("mobility": 0.5, "min_state_time": 0.3, "max_state_time": 1)"}));
        Step(1, kDt);
        auto* bots = Get<pelagic::BotController>("Spawner");
        if (!population_runs)
            bots->gameObject()->SetActive(false);
        // Seeded after the scene has started and before the creatures are made, so both plays draw
        // the same numbers from here on. If two creatures then draw in a different order, their
        // headings and periods differ and so does the trace.
        engine::Random::InitState(11);
        std::vector<NPCBehaviour*> sea;
        for (int i = 0; i < 8; ++i) {
            engine::GameObject* obj = pelagic::MonoPull::Instance.get()->Pop("Shark");
            // Beyond calm_down_distance (40): a provoked one calms at its first check.
            obj->transform()->SetPosition({static_cast<float>(i) * 3.0f, -20.0f, 45.0f});
            auto* npc = obj->GetComponent<NPCBehaviour>();
            // Set before Init; creatures with even numbers flee and those with odd numbers fight.
            npc->coward = i % 2 == 0;
            npc->Init();
            sea.push_back(npc);
        }
        // Provokes 0, 3 and 6 in the same frame, so their range checks fall due together and their
        // order matters.
        for (int i = 0; i < 8; i += 3)
            sea[static_cast<size_t>(i)]->TakeDamage(1);  // provoked together
        EXPECT_EQ(bots->creatureClock() != nullptr, population_runs);
        std::string trace;
        int changes = 0;
        std::vector<States> last(sea.size(), States::Idle);
        for (int frame = 0; frame < 400; ++frame) {
            // Creature 1 is provoked two seconds in, out of step with the first three. Creature
            // 4's pause, frames 150 to 200, lies inside the stretch from 120 to 230 when the
            // clocked play has its population off, so handed-back timers are paused and resumed
            // too.
            if (frame == 100)
                sea[1]->TakeDamage(1);
            if (frame == 150)
                sea[4]->gameObject()->SetActive(false);  // its timers stop with it
            if (frame == 200)
                sea[4]->gameObject()->SetActive(true);  // and resume
            // The population switched off hands its waiting timers back to the creatures, and
            // switched on takes the new ones again.
            if (population_runs && frame == 120)
                bots->gameObject()->SetActive(false);
            if (population_runs && frame == 230)
                bots->gameObject()->SetActive(true);
            Step(1, kDt);
            for (size_t i = 0; i < sea.size(); ++i) {
                const engine::Vector3 d = sea[i]->direction;
                char line[128];
                // Nine significant digits tell any two different floats apart, so equal text means
                // equal headings and not merely close ones.
                std::snprintf(line, sizeof line, "%d %zu %d %.9g %.9g\n", frame, i,
                              static_cast<int>(sea[i]->state), d.x, d.z);
                trace += line;
                changes += sea[i]->state != last[i] ? 1 : 0;
                last[i] = sea[i]->state;
            }
        }
        // Guards against a hollow pass, since two traces in which nothing happened would also
        // match.
        EXPECT_GT(changes, 40) << "periods, provocations and calming all happened";
        EXPECT_EQ(bots->creatureClock() != nullptr, population_runs) << "running again";
        return trace;
    };
    const std::string own = play(false);
    const std::string clocked = play(true);
    // Compared as a plain condition because each trace has 3200 lines, 400 frames by 8 creatures,
    // and a failure should print only the offset.
    EXPECT_TRUE(own == clocked)
        << "first difference at byte "
        << std::mismatch(own.begin(), own.end(), clocked.begin(), clocked.end()).first -
               own.begin();
}

}  // namespace
