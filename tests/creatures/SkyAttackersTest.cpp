/*
 * Builds small scenes from JSON text and checks the attackers in them: a dragon that circles way
 * points and throws fireballs, the fireball by itself, and wizards that die, come back and show
 * while the whale is inside their box. The string helpers write the extra objects, Load adds them
 * to the shared creature scene and steps once, and the tests then move transforms, step time and
 * read health, targets or lists. Refs in the JSON are paths, so they must match the names the
 * helpers give. The time scale is global, so a test that pauses sets it back to 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/AirDragon.h"
#include "creatures/Fireball.h"
#include "creatures/Wizard.h"
#include "creatures/WizardAnimEvents.h"
#include "creatures/WizardsSpawn.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "player/PlayerController.h"
#include "player/PlayerStats.h"
#include "tests/creatures/CreatureScene.h"
#include "tests/testkit/GameTest.h"

namespace {

using pelagic::AirDragon;
using pelagic::Fireball;
using pelagic::testing::CreatureScene;
using pelagic::testing::CreatureSceneOptions;

constexpr float kDt = 0.02f;

// Inactive fireball template: 7 damage, 50 units/s, 2 s of flight, stopped by the Island layer.
std::string FireballTemplate(const std::string& name, const std::string& fields = "") {
    // Extra fields become further keys of the Fireball component, and the comma is added only when
    // there are some, which keeps the JSON valid.
    return R"({"name": ")" + name + R"(", "active": false, "layer": "Projectile", "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
        {"type": "Fireball", "damage": 7, "speed": 50, "TTL": 2, "House": 262144)" +
           (fields.empty() ? "" : ", " + fields) + "}]}";
}

std::string WayPoint(const std::string& name, const std::string& at) {
    return R"({"name": ")" + name + R"(", "transform": {"position": )" + at +
           R"(}, "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 1}]})";
}

// A dragon high over the sea with its circuit under "Circuit".
std::string DragonObjects(const std::string& dragon_fields, const std::vector<std::string>& wps,
                          const std::string& dragon_at = "[0, 50, 0]") {
    // The result begins with a comma because it is appended to the scene's object list. Start and
    // spots are the corners of a 40-unit square, and a fourth way point would land on the first
    // spot again. Extra dragon fields follow the defaults, so "move_speed": 0 repeats a key and
    // the tests count on the later value.
    std::string children;
    std::string refs;
    const std::vector<std::string> spots = {"[0, 50, 40]", "[40, 50, 40]", "[40, 50, 0]"};
    for (size_t i = 0; i < wps.size(); ++i) {
        children += (i ? ", " : "") + WayPoint(wps[i], spots[i % spots.size()]);
        // One side has to be a std::string here, as two plain literals cannot be added.
        refs += std::string(i ? ", " : "") + R"({"ref": "Circuit/)" + wps[i] +
                R"(", "component": "Transform"})";
    }
    return R"(, {"name": "Circuit", "children": [)" + children + R"(]}, )" +
           FireballTemplate("DragonBall") + R"(,
      {"name": "Dragon", "transform": {"position": )" +
           dragon_at + R"(}, "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 1},
        {"type": "AirDragon", "fireball_prefab": {"ref": "DragonBall"}, "way_points": [)" +
           refs +
           R"(], "rotationSpeed": 2, "move_speed": 0.1, "attack_distance": 20, "attack_cd": 1)" +
           (dragon_fields.empty() ? "" : ", " + dragon_fields) + "}]}";
}

class SkyTest : public engine::testing::GameTest {
protected:
    // Sets whale, so it must run before WhaleHealth or any use of whale. Tests with several cases
    // call it again for each, and pointers taken from the scene before must then be fetched anew.
    void Load(const std::string& extra) {
        CreatureSceneOptions o;
        o.extra_objects = extra;
        LoadScene(CreatureScene(o));
        Step(1, kDt);
        whale = Get<pelagic::PlayerController>("Player");
    }
    int WhaleHealth() const { return whale->Stats()->GetCurrentValue(pelagic::StatType::health); }
    // For objects known to exist: Find gives null for a missing path and the result is used
    // unchecked.
    engine::Transform* T(const std::string& path) { return Find(path)->transform(); }

    pelagic::PlayerController* whale = nullptr;
};

// ---- Dragon ------------------------------------------------------------------------------------

TEST_F(SkyTest, DragonTouchingAnyWayPointAdvancesFromItsCurrentOne) {
    Load(DragonObjects("", {"A", "B", "C"}));
    auto* dragon = Get<AirDragon>("Dragon");
    ASSERT_EQ(dragon->target.get(), T("Circuit/A"));
    // Dropped onto C while heading for A: the next after A, not after C.
    dragon->transform()->SetPosition(T("Circuit/C")->position());
    Step(2, kDt);
    EXPECT_EQ(dragon->target.get(), T("Circuit/B"));
    // Calling SetNextWP directly finishes the lap without flying it: B to C, then C back to A.
    dragon->SetNextWP();
    EXPECT_EQ(dragon->target.get(), T("Circuit/C"));
    dragon->SetNextWP();
    EXPECT_EQ(dragon->target.get(), T("Circuit/A")) << "the circuit wraps";
}

TEST_F(SkyTest, DragonWithOneWayPointKeepsItForEverAndHeadsLevel) {
    Load(DragonObjects("", {"A"}, "[0, 40, 0]"));  // below A: the heading climbs
    auto* dragon = Get<AirDragon>("Dragon");
    ASSERT_EQ(dragon->target.get(), T("Circuit/A"));
    const float roll = dragon->targetRotation.eulerAngles().z;
    // No roll can read as just above 0 or just below 360, so both ends count.
    EXPECT_TRUE(roll < 1e-3f || roll > 360.0f - 1e-3f) << roll;
    // Climbing is a negative x angle, which eulerAngles gives as 360 less its size: 10 up over 40
    // ahead is about 14 degrees, so x is near 346.
    EXPECT_GT(dragon->targetRotation.eulerAngles().x, 180.0f) << "pitched up toward A";
    dragon->transform()->SetPosition(T("Circuit/A")->position());
    Step(2, kDt);
    dragon->SetNextWP();
    EXPECT_EQ(dragon->target.get(), T("Circuit/A"));
    StepSeconds(20.0f, kDt);  // circling past it again and again
    EXPECT_EQ(dragon->target.get(), T("Circuit/A"));
}

TEST_F(SkyTest, DragonFliesAFixedDistancePerFrameAndStandsStillWhilePaused) {
    struct Case {
        float dt;
        float time_scale;
        float expected;  // distance after one second
    };
    // move_speed is a distance per frame, not per second: 60 frames of 0.1 make 6 units, 30 frames
    // make 3. The last case runs 60 frames with the time scale at 0 and must not move.
    for (const Case c : {Case{1.0f / 60.0f, 1.0f, 6.0f}, Case{1.0f / 30.0f, 1.0f, 3.0f},
                         Case{1.0f / 60.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.dt);
        // rotationSpeed 0: the dragon keeps its facing (+z) and flies straight.
        Load(DragonObjects("\"rotationSpeed\": 0", {"A"}, "[0, 50, -100]"));
        whale->transform()->SetPosition({0, -20, -100});  // out of reach: nothing is thrown
        engine::Transform* dragon = T("Dragon");
        const engine::Vector3 from = dragon->position();
        engine::Time::timeScale = c.time_scale;
        StepSeconds(1.0f, c.dt);
        engine::Time::timeScale = 1.0f;
        // The tolerance of 0.15 allows one frame more or less at 0.1 each.
        EXPECT_NEAR((dragon->position() - from).magnitude(), c.expected, 0.15f);
    }
}

TEST_F(SkyTest, DragonThrowsEveryCooldownWhileTheWhaleIsInReach) {
    // 10 units above the whale: in reach; the balls take 0.2 s to land.
    Load(DragonObjects("\"move_speed\": 0", {"A"}, "[0, -10, 0]"));
    const int health = WhaleHealth();
    StepSeconds(0.5f, kDt);
    // One ball has landed by now. The next two land before 2.5 s, which makes 3 x 7 = 21, and a
    // fourth is not due until about 3 s.
    EXPECT_EQ(WhaleHealth(), health - 7);
    StepSeconds(2.0f, kDt);  // throws at about 1 s and 2 s
    EXPECT_EQ(WhaleHealth(), health - 21);

    whale->transform()->SetPosition({0, -20, 200});
    StepSeconds(0.7f, kDt);  // the range check notices within 0.6 s
    const int after = WhaleHealth();
    // Back in reach, so only the pause can hold the dragon. The 3 s stepped are longer than the
    // range check's 0.6 s and the 1 s cooldown together, enough for a throw if either still ran.
    whale->transform()->SetPosition({0, -20, 0});
    engine::Time::timeScale = 0.0f;
    StepSeconds(3.0f, kDt);
    engine::Time::timeScale = 1.0f;
    EXPECT_EQ(WhaleHealth(), after) << "a paused dragon throws nothing";
}

// ---- Fireball ----------------------------------------------------------------------------------

TEST_F(SkyTest, AMissedFireballFliesStraightAndEndsAfterItsLifetime) {
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy);
        Load(R"(, {"name": "Caster", "transform": {"position": [0, -20, -50]}}, )" +
             FireballTemplate("Ball", "\"start_local_pos\": [0, 1, 0], \"destroy\": " +
                                          std::string(destroy ? "true" : "false")));
        auto* ball = Get<Fireball>("Ball");
        ball->Cast(whale->transform(), T("Caster"));
        EXPECT_TRUE(ball->gameObject()->activeSelf());
        const engine::Vector3 start = ball->transform()->position();
        EXPECT_NEAR(start.y, -19.0f, 1e-4f) << "launched from the offset above the caster";
        const engine::Vector3 heading = ball->transform()->forward();
        whale->transform()->SetPosition({0, -20, 100});  // moves away: the ball never steers
        StepSeconds(0.5f, kDt);
        const engine::Vector3 flown = ball->transform()->position() - start;
        // The launch heading has length 1, so the dot product equals the distance flown only when
        // the path lies along that heading.
        EXPECT_NEAR(engine::Vector3::Dot(flown, heading), flown.magnitude(), 1e-3f);
        // 0.5 s at 50 units/s is 25 units. One frame is 1 unit, hence the wide tolerance.
        EXPECT_NEAR(flown.magnitude(), 25.0f, 1.5f);
        // Brings the flight to 2.1 s, just past the TTL of 2. By then the ball has flown about 100
        // units from z -50, well short of the whale at z 100.
        StepSeconds(1.6f, kDt);
        if (destroy) {
            EXPECT_EQ(Find("Ball"), nullptr);
        } else {
            ASSERT_NE(Find("Ball"), nullptr);
            EXPECT_FALSE(Find("Ball")->activeSelf());
            EXPECT_NEAR(T("Ball")->localPosition.y, 1.0f, 1e-4f) << "parked at its start offset";
        }
        EXPECT_EQ(WhaleHealth(), whale->Stats()->GetMaxValue(pelagic::StatType::health));
    }
}

TEST_F(SkyTest, AFireballHurtsOnlyItsTargetAndStopsAtBuildings) {
    struct Case {
        const char* obstacle_layer;  // a wall between caster and whale; empty for none
        bool whale_hit;
    };
    // The wall stands halfway, at z -15, and only its layer differs. A Creature wall is flown
    // through and the whale still loses 7; an Island wall ends the flight.
    for (const Case c : {Case{"", true}, Case{"Creature", true}, Case{"Island", false}}) {
        SCOPED_TRACE(c.obstacle_layer);
        std::string extra = R"(, {"name": "Caster", "transform": {"position": [0, -20, -30]}}, )" +
                            FireballTemplate("Ball");
        if (*c.obstacle_layer)
            extra += R"(, {"name": "Wall", "layer": ")" + std::string(c.obstacle_layer) +
                     R"(", "transform": {"position": [0, -20, -15]},
                 "components": [{"type": "BoxCollider", "size": [10, 10, 1]}]})";
        Load(extra);
        const int health = WhaleHealth();
        auto* ball = Get<Fireball>("Ball");
        ball->Cast(whale->transform(), T("Caster"));
        StepSeconds(0.7f, kDt);  // 28.5 units to contact at 50/s: about 0.6 s
        // Compares with exactly one hit, so a double hit does not count as a hit either.
        const bool hit = WhaleHealth() == health - 7;
        EXPECT_EQ(hit, c.whale_hit);
        if (!c.whale_hit) {
            // A false hit only says the loss was not 7; this rules out any other loss.
            EXPECT_EQ(WhaleHealth(), health);
            EXPECT_EQ(Find("Ball"), nullptr) << "the building stopped it";
            continue;
        }
        ASSERT_NE(Find("Ball"), nullptr) << "a hit ball lingers 0.3 s";
        // Contact at about 0.57 s plus 0.3 s gives 0.87 s: the ball is still there at 0.7 s and
        // gone by 1.05 s.
        StepSeconds(0.35f, kDt);
        EXPECT_EQ(Find("Ball"), nullptr);
        EXPECT_EQ(WhaleHealth(), health - 7) << "one hit per ball";
    }
}

// ---- Wizards -----------------------------------------------------------------------------------

std::string WizardObject(const std::string& name, const std::string& at,
                         const std::string& fields) {
    std::string w = pelagic::testing::Creature(
        name, "Group/Members/" + name, at,
        R"("fireballPrefab": {"ref": "WizardBall"}, "attack_snd": "cast")" +
            (fields.empty() ? "" : ", " + fields));
    // Turns the generic creature into a Wizard by swapping its component type; 14 is the length of
    // the name with both quotes. The text must contain that name, since replace throws when find
    // comes back with npos.
    w.replace(w.find("\"NPCBehaviour\""), 14, "\"Wizard\"");
    return w;
}

std::string WizardGroup(const std::string& wizard_fields, float respawn_time) {
    // The wizards sit under Members, 5 units to either side of the group's centre. The trigger box
    // reaches 20 units each way from there, so along z it covers 80 to 120. The spawn finds both
    // wizards by path, so their names here and in the list must agree.
    return ", " + FireballTemplate("WizardBall") + R"(,
      {"name": "Group", "transform": {"position": [0, -20, 100]}, "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [40, 40, 40]},
        {"type": "WizardsSpawn", "respawn_time": )" +
           std::to_string(respawn_time) + R"(, "parent": {"ref": "Group/Members"},
         "wizards": [{"ref": "Group/Members/W1", "component": "Wizard"},
                     {"ref": "Group/Members/W2", "component": "Wizard"}]}],
       "children": [{"name": "Members", "children": [)" +
           WizardObject("W1", "[5, 0, 0]", wizard_fields) + ", " +
           WizardObject("W2", "[-5, 0, 0]", wizard_fields) + "]}]}";
}

TEST_F(SkyTest, AWizardKilledTwiceReturnsEachTimeToItsPost) {
    Load(WizardGroup(R"("dead_timer": 4)", 2.0f));
    auto* spawn = Get<pelagic::WizardsSpawn>("Group");
    auto* w1 = Get<pelagic::Wizard>("Group/Members/W1");
    auto* w2 = Get<pelagic::Wizard>("Group/Members/W2");
    const engine::Vector3 post = w1->transform()->position();
    // Each round runs on one clock: W1 dies at 0 s and W2 at 1 s. With a respawn time of 2 s, W1
    // is back by the check at 2.1 s while W2 is still dead, and W2 is back by 3.1 s. The second
    // round shows that a returned wizard can die and return again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        w1->TakeDamage(100);
        ASSERT_EQ(spawn->resp_list.size(), 1u) << "a fresh node for each death";
        StepSeconds(1.0f, kDt);
        w2->TakeDamage(100);  // the second waits from its own death
        ASSERT_EQ(spawn->resp_list.size(), 2u);
        EXPECT_NE(w1->transform()->position().y, post.y) << "the corpse floats up";
        StepSeconds(1.1f, kDt);
        EXPECT_EQ(w1->HP(), 10);
        EXPECT_EQ(w1->state, pelagic::NPCBehaviour::States::Idle);
        EXPECT_NEAR((w1->transform()->position() - post).magnitude(), 0.0f, 1e-3f);
        EXPECT_TRUE(w2->Dead());
        ASSERT_EQ(spawn->resp_list.size(), 1u);
        StepSeconds(1.0f, kDt);
        EXPECT_EQ(w2->HP(), 10);
        EXPECT_TRUE(spawn->resp_list.empty());
        // Runs the round on to 6.1 s, past the 4 s dead_timer counted from either death.
        StepSeconds(3.0f, kDt);  // no stale death sequence moves the returned wizard
        EXPECT_NEAR((w1->transform()->position() - post).magnitude(), 0.0f, 0.5f);
        EXPECT_FALSE(w1->Dead());
    }
}

TEST_F(SkyTest, AWizardWhoseCorpseIsGoneNeverReturns) {
    // The 7 s respawn falls due after the corpse is gone. At 7.5 s the entry must have left the
    // list although there is no wizard to bring back.
    Load(WizardGroup(R"("dead_timer": 10)", 7.0f));
    auto* spawn = Get<pelagic::WizardsSpawn>("Group");
    Get<pelagic::Wizard>("Group/Members/W1")->TakeDamage(100);
    StepSeconds(6.0f, kDt);  // the corpse is removed after 5 s
    EXPECT_EQ(Find("Group/Members/W1"), nullptr);
    StepSeconds(1.5f, kDt);
    EXPECT_TRUE(spawn->resp_list.empty()) << "the node is dropped";
}

TEST_F(SkyTest, AWizardHurtsTheWhaleOnlyThroughItsFireball) {
    Load(WizardGroup("", 2.0f) + R"(, {"name": "Relay", "components": [{"type": "WizardAnimEvents",
        "obj": {"ref": "Group/Members/W1", "component": "Wizard"}}]})");
    // Puts the whale 20 units straight in front of W1. The ball needs about 0.4 s to arrive, so
    // damage seen at 0.2 s would come from the attack itself and damage at 0.7 s from the ball.
    whale->transform()->SetPosition({5, -20, 80});
    const int health = WhaleHealth();
    Get<pelagic::WizardAnimEvents>("Relay")->AE_Attack();
    StepSeconds(0.2f, kDt);
    EXPECT_EQ(WhaleHealth(), health) << "no bite";
    StepSeconds(0.5f, kDt);
    EXPECT_EQ(WhaleHealth(), health - 7) << "the fireball's damage, not the wizard's";
}

TEST_F(SkyTest, TheGroupShowsOnlyWhileTheWhaleIsInside) {
    Load(WizardGroup("", 2.0f));
    whale->gameObject()->tag = "Player";
    engine::GameObject* members = Find("Group/Members");
    // Hidden by hand first, so showing again has to come from the whale's entry.
    members->SetActive(false);
    whale->transform()->SetPosition({0, -20, 100});
    Step(3, kDt);
    EXPECT_TRUE(members->activeSelf());
    // 80 units short of the box's near side, so the whale has clearly left.
    whale->transform()->SetPosition({0, -20, 0});
    Step(3, kDt);
    EXPECT_FALSE(members->activeSelf());
}

}  // namespace
