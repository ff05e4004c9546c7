// The creature kinds of the game's pool, taken from the real game scene and put next to the
// whale: what each kind does when it meets the whale, by day and by night.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/MonoPull.h"
#include "creatures/BotController.h"
#include "creatures/NPCBehaviour.h"
#include "creatures/SpawnZone.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "player/PlayerController.h"
#include "player/PlayerStats.h"
#include "tests/gamekit/GameSceneTest.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/UiTestHelpers.h"
#include "ui/HealthIndicator.h"
#include "world/DayNightController.h"

namespace {

using pelagic::NPCBehaviour;
using States = NPCBehaviour::States;

constexpr float kDt = 0.02f;

class SeaKindsGameTest : public pelagic::testing::GameSceneTest {
protected:
    // A fresh game with an empty sea: the population spawns nothing of its own.
    void StartGame() {
        ASSERT_NO_FATAL_FAILURE(StartGameScene(0));
        pelagic::BotController::Instance.get()->max_objects = 0;
        Find("World/Scenery/SkyDragon")->SetActive(false);
        whale = pelagic::PlayerController::Instance();
        Step(1, kDt);
    }

    // A creature of the pool category `key`, initialised `distance` units from the whale (at
    // the depth sea creatures keep), facing away from it.
    NPCBehaviour* Meet(const std::string& key, float distance) {
        engine::GameObject* obj = pelagic::MonoPull::Instance.get()->Pop(key);
        EXPECT_NE(obj, nullptr) << key;
        if (obj == nullptr)
            return nullptr;
        const engine::Vector3 w = whale->position();
        const float y = std::min(w.y, -5.0f);
        const float dy = w.y - y;
        const float dx = std::sqrt(std::max(distance * distance - dy * dy, 0.0f));
        obj->transform()->SetPosition({w.x + dx, y, w.z});
        obj->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
        auto* npc = obj->GetComponent<NPCBehaviour>();
        npc->Init();
        return npc;
    }

    int WhaleHealth() const { return whale->Stats()->GetCurrentValue(pelagic::StatType::health); }

    pelagic::PlayerController* whale = nullptr;
};

TEST_F(SeaKindsGameTest, ThePoolHoldsEightKindsOverTheSeaSurfaces) {
    StartGame();
    const std::vector<std::string> kinds = {"Fish", "Jelly", "Turtle", "Squid",
                                            "Ray",  "Shark", "Eel",    "Orca"};
    auto* pool = pelagic::MonoPull::Instance.get();
    std::vector<std::string> spawnable;
    for (const auto& [layer, set] : pelagic::BotController::Instance.get()->botSetDictionary)
        spawnable.insert(spawnable.end(), set.keys.begin(), set.keys.end());
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        ASSERT_NE(pool->Nodes(kind), nullptr);
        EXPECT_NE(std::find(spawnable.begin(), spawnable.end(), kind), spawnable.end())
            << "some sea surface spawns it";
    }
}

TEST_F(SeaKindsGameTest, EachKindMeetsTheWhaleInItsOwnWay) {
    enum class Role { Food, Prey, Defender, Hunter };
    struct Case {
        const char* kind;
        Role role;
        float meet_at;  // units from the whale
    };
    const Case cases[] = {
        {"Fish", Role::Food, 4},  {"Jelly", Role::Food, 4},   {"Turtle", Role::Prey, 6},
        {"Squid", Role::Prey, 6}, {"Ray", Role::Defender, 6}, {"Shark", Role::Hunter, 10},
        {"Eel", Role::Hunter, 6}, {"Orca", Role::Hunter, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        StartGame();
        NPCBehaviour* npc = Meet(c.kind, c.meet_at);
        ASSERT_NE(npc, nullptr);
        const engine::Vector3 start = npc->transform()->position();
        const int health = WhaleHealth();
        switch (c.role) {
            case Role::Food:
                // Eaten like food: nothing to fight, it never moves.
                EXPECT_EQ(npc->interractale_type(), pelagic::InterractableType::Food);
                npc->TakeDamage(50);
                EXPECT_EQ(npc->HP(), 0) << "no health to lose";
                StepSeconds(3.0f, kDt);
                EXPECT_EQ(npc->transform()->position(), start);
                EXPECT_EQ(WhaleHealth(), health);
                break;
            case Role::Prey:
                StepSeconds(1.0f, kDt);
                EXPECT_EQ(npc->state, States::Idle) << "harmless on sight";
                npc->TakeDamage(1);
                EXPECT_EQ(npc->state, States::Panic);
                StepSeconds(3.0f, kDt);
                EXPECT_GT((npc->transform()->position() - start).magnitude(), 6.0f)
                    << "it dashes off";
                EXPECT_EQ(WhaleHealth(), health);
                break;
            case Role::Defender:
                StepSeconds(2.0f, kDt);
                EXPECT_EQ(npc->interractale_type(), pelagic::InterractableType::Enemy);
                EXPECT_FALSE(npc->state == States::Agressive) << "calm until provoked";
                EXPECT_EQ(WhaleHealth(), health);
                npc->TakeDamage(1);
                EXPECT_EQ(npc->state, States::Agressive);
                StepSeconds(4.0f, kDt);
                EXPECT_LT(WhaleHealth(), health) << "it stings back";
                break;
            case Role::Hunter:
                StepSeconds(0.5f, kDt);
                EXPECT_EQ(npc->state, States::Agressive) << "hostile on sight";
                StepSeconds(5.0f, kDt);
                EXPECT_LT(WhaleHealth(), health) << "it bites";
                break;
        }
    }
}

// A creature's health bar floats over it once it is hurt; a creature never hurt carries none,
// and each hurt one has its own, so one's wounds never show on another.
TEST_F(SeaKindsGameTest, AHurtCreatureShowsItsOwnHealthBar) {
    using pelagic::HealthIndicator;
    StartGame();
    auto bar_of = [](NPCBehaviour* npc) {
        return npc->gameObject()->GetComponentInChildren<HealthIndicator>(true);
    };
    // Right in front of the whale's mouth, where its bite lands.
    auto in_front = [&](const std::string& kind) {
        NPCBehaviour* npc = Meet(kind, 6.0f);
        npc->transform()->SetPosition(whale->position() + whale->transform()->forward() * 3.0f);
        return npc;
    };
    NPCBehaviour* first = in_front("Ray");
    NPCBehaviour* second = Meet("Ray", 30.0f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    StepSeconds(1.0f, kDt);
    EXPECT_EQ(bar_of(first), nullptr) << "unhurt: no bar";
    EXPECT_EQ(bar_of(second), nullptr);

    ASSERT_TRUE(engine::testing::Tap("HUD/AttackButton", kDt));
    StepSeconds(0.5f, kDt);
    ASSERT_LT(first->HP(), first->max_hp) << "the bite landed";
    HealthIndicator* bar = bar_of(first);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->transform()->parent(), first->transform());
    EXPECT_EQ(bar->gameObject()->name, "Bar");
    EXPECT_FLOAT_EQ(bar->value(),
                    static_cast<float>(first->HP()) / static_cast<float>(first->max_hp));
    EXPECT_TRUE(bar->sr_fill.get()->enabled());
    EXPECT_TRUE(bar->sr_back.get()->enabled());
    EXPECT_EQ(bar_of(second), nullptr) << "the other one is still unhurt";

    // The other dies at one blow without having been hurt before: its bar empties and fades.
    second->TakeDamage(second->max_hp);
    HealthIndicator* second_bar = bar_of(second);
    ASSERT_NE(second_bar, nullptr);
    EXPECT_NE(second_bar, bar);
    EXPECT_FLOAT_EQ(second_bar->value(), 0.0f);
    EXPECT_FLOAT_EQ(bar->value(),
                    static_cast<float>(first->HP()) / static_cast<float>(first->max_hp))
        << "untouched by the other's death";

    // A new copy from the pool starts from a full, hidden bar.
    NPCBehaviour* third = Meet("Ray", 30.0f);
    ASSERT_NE(third, nullptr);
    third->TakeDamage(1);
    ASSERT_NE(bar_of(third), nullptr);
    EXPECT_FLOAT_EQ(bar_of(third)->value(),
                    static_cast<float>(third->max_hp - 1) / static_cast<float>(third->max_hp));
}

// A spawned shark measures the whale from its head, 2.5 units ahead of its centre (the head sits
// half the body's 5-unit length forward): facing away, it calms down when its head is beyond 45.
TEST_F(SeaKindsGameTest, ASpawnedCreatureMeasuresTheWhaleFromItsHead) {
    struct Case {
        float body_distance;
        States after;
    };
    for (const Case c : {Case{42.0f, States::Agressive}, Case{44.0f, States::Idle}}) {
        SCOPED_TRACE(c.body_distance);
        StartGame();
        NPCBehaviour* npc = Meet("Shark", c.body_distance);
        ASSERT_NE(npc, nullptr);
        ASSERT_FLOAT_EQ(npc->calm_down_distance, 45.0f) << "by day";
        npc->dash_speed = 0.0f;  // it holds its place and facing
        npc->rotation_speed = 0.0f;
        npc->TakeDamage(1);
        ASSERT_EQ(npc->state, States::Agressive);
        StepSeconds(1.3f, kDt);  // two range checks
        EXPECT_EQ(npc->state, c.after);
        EXPECT_NEAR(npc->DistanceToPlayer(), c.body_distance + 2.5f, 0.05f)
            << "the whale drifts a little";
    }
}

TEST_F(SeaKindsGameTest, HuntersSightTheWhaleFromFartherAtNight) {
    // The day sight radius of each hunter; the night one is sqrt(2) times as far.
    struct Case {
        const char* kind;
        float day_sight;
    };
    struct Range {
        float times_day_sight;
        bool by_day, at_night;
    };
    const Range distances[] = {{0.8f, true, true}, {1.2f, false, true}, {1.6f, false, false}};
    for (const Case c : {Case{"Eel", 8}, Case{"Shark", 15}, Case{"Orca", 30}}) {
        for (const Range d : distances) {
            for (const bool night : {false, true}) {
                SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(d.times_day_sight) +
                             (night ? " by night" : " by day"));
                StartGame();
                auto* cycle = Get<pelagic::DayNightController>("World/Sun");
                if (night)
                    cycle->SetNight();
                else
                    cycle->SetDay();
                NPCBehaviour* npc = Meet(c.kind, c.day_sight * d.times_day_sight);
                ASSERT_NE(npc, nullptr);
                StepSeconds(0.5f, kDt);  // idle: it has not moved yet
                EXPECT_EQ(npc->state == States::Agressive, night ? d.at_night : d.by_day);
            }
        }
    }
}

TEST_F(SeaKindsGameTest, TheJellyBloomFillsOnceWhenTheWhaleSwimsInAndEmptiesWhenItLeaves) {
    StartGame();
    engine::GameObject* bloom = engine::Scene::Get().FindByName("Jelly Bloom", false);
    ASSERT_NE(bloom, nullptr);
    auto* zone = bloom->GetComponent<pelagic::SpawnZone>();
    auto live_jellies = [] {
        int live = 0;
        for (const pelagic::PullNode& node : *pelagic::MonoPull::Instance.get()->Nodes("Jelly"))
            live += node.active ? 1 : 0;
        return live;
    };
    ASSERT_EQ(live_jellies(), 0);
    // The whale carries three colliders (body, reach, knocking volume): one batch all the same.
    whale->transform()->SetPosition(bloom->transform()->position());
    Step(3, kDt);
    EXPECT_EQ(live_jellies(), zone->max_objects);
    for (const auto& jelly : zone->objects_spawned) {
        const engine::Vector3 at = jelly->transform()->position();
        EXPECT_LT(at.y, 0.0f) << "under the surface";
        EXPECT_EQ(jelly->GetComponent<NPCBehaviour>()->interractale_type(),
                  pelagic::InterractableType::Food);
    }
    whale->transform()->SetPosition({0, -1.5f, 0});
    Step(3, kDt);
    EXPECT_EQ(live_jellies(), 0);
}

}  // namespace
