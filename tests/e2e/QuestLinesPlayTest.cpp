// The first three missions and Nettie's side quest played the way a player plays them: the stick
// steers, the dive slider sets the depth, the context buttons eat, take, talk and give, the bite
// button bites, the dialog's next and the offer's OK answer. The test only looks at the sea (where
// things are) and at the mission box, as a player does; it never calls the quest lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/StaticData.h"
#include "creatures/BotController.h"
#include "creatures/NPCBehaviour.h"
#include "engine/input/Input.h"
#include "engine/math/Vector3.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerStats.h"
#include "tests/gamekit/GameSceneTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace pelagic::testing {
namespace {

using engine::Vector3;

constexpr float kDt = 0.02f;

class QuestLinesPlay : public GameSceneTest {
protected:
    void TearDown() override {
        engine::Input::ClearAxisOverrides();
        engine::Time::timeScale = 1.0f;
        GameSceneTest::TearDown();
    }
    void Start(int32_t mission) {
        ASSERT_NO_FATAL_FAILURE(StoreGameInProgress(0));
        engine::KeyValueStore::Default().SetInt("MissionLevel", mission);
        ASSERT_TRUE(engine::KeyValueStore::Default().Flush().ok());
        ASSERT_NO_FATAL_FAILURE(LoadGameScene());
        Step(1, kDt);
        whale = PlayerController::Instance();
        ASSERT_NE(whale, nullptr);
    }
    std::string Mission() const { return Get<engine::Text>("HUD/MissionBox/Task")->text; }
    std::string SideLine() const { return Get<engine::Text>("HUD/MissionBox/SideTask")->text; }
    bool Shown(const std::string& path) const {
        const engine::GameObject* go = Find(path);
        return go != nullptr && go->activeInHierarchy();
    }
    // What a player keeps up on the way: air, food, water, rest.
    void KeepAlive() {
        for (StatType st : {StatType::health, StatType::energy, StatType::hunger, StatType::water})
            whale->Stats()->SetCurrentValue(st, whale->Stats()->GetMaxValue(st));
    }
    void SetDepthStick(float v) {
        Get<engine::Slider>("HUD/DiveSlider")->SetValue(std::clamp(v * 0.5f + 0.5f, 0.0f, 1.0f));
    }
    void Stop() {
        engine::testing::SetAxis("Horizontal", 0);
        engine::testing::SetAxis("Vertical", 0);
        SetDepthStick(0);
        Step(2, kDt);
    }
    // Steers toward `target` until within `near` of it (horizontally, and about its depth), or
    // until `done` holds; false after `seconds` of trying.
    template <class Done>
    bool SwimTo(Vector3 target, float near, Done done, float seconds = 60.0f) {
        for (int frame = 0; frame * kDt < seconds; ++frame) {
            if (done())
                break;
            const Vector3 at = whale->transform()->position();
            Vector3 to = target - at;
            const float dy = to.y;
            to.y = 0;
            if (to.magnitude() < near && std::abs(dy) < 2.0f)
                break;
            const Vector3 f = whale->transform()->forward();
            const float heading = std::atan2(f.x, f.z);
            const float wanted = std::atan2(to.x, to.z);
            float err = (wanted - heading) * 57.2958f;
            while (err > 180)
                err -= 360;
            while (err < -180)
                err += 360;
            const float turn = std::abs(err) < 3
                                   ? 0
                                   : std::copysign(0.6f + std::min(0.4f, std::abs(err) / 40), err);
            engine::testing::SetAxis("Horizontal", turn);
            engine::testing::SetAxis("Vertical",
                                     std::abs(err) < 50 && to.magnitude() >= near ? 1.0f : 0.0f);
            SetDepthStick(std::clamp(dy / 3.0f, -1.0f, 1.0f));
            if (frame % 50 == 0) {
                KeepAlive();
                CloseLevelUp();
            }
            Step(1, kDt);
        }
        Stop();
        return true;
    }
    bool SwimTo(Vector3 target, float near = 2.5f) {
        return SwimTo(target, near, [] { return false; });
    }
    Vector3 At(const std::string& path) const { return Find(path)->transform()->position(); }
    bool Press(const std::string& button) {
        return engine::testing::Tap("HUD/ContextButtons/" + button, kDt);
    }
    void ReadToEnd() {
        for (int i = 0; i < 20 && Shown("Talk/DialogWindow"); ++i)
            ASSERT_TRUE(engine::testing::Tap("Talk/DialogWindow/Next", kDt));
    }
    void TalkTo(const std::string& path) {
        SwimTo(At(path), 3.0f, [&] { return Shown("HUD/ContextButtons/TalkButton"); });
        // A giver swum past on the way talks first, out of its fade: that talk is read.
        for (int i = 0; i < 200 && Find("Screens/Fade/Black")->activeSelf(); ++i) {
            CloseLevelUp();
            Step(5, kDt);
        }
        SwimTo(At(path), 3.0f);  // right up to them, not to whoever is nearby
        ASSERT_TRUE(Shown("HUD/ContextButtons/TalkButton")) << path;
        ASSERT_TRUE(Press("TalkButton"));
        ASSERT_TRUE(Shown("Talk/DialogWindow")) << path;
        ASSERT_NO_FATAL_FAILURE(ReadToEnd());
    }
    // What holds the game on the way: a level-up panel is closed, a conversation someone
    // starts is read to its end.
    void CloseLevelUp() {
        if (Shown("Screens/LevelUp"))
            engine::testing::Tap("Screens/LevelUp/OkButton", kDt);
        for (int i = 0; i < 20 && Shown("Talk/DialogWindow"); ++i)
            engine::testing::Tap("Talk/DialogWindow/Next", kDt);
    }
    // The nearest live creature of the population wearing `key`.
    NPCBehaviour* Nearest(const std::string& key, Vector3 around) {
        NPCBehaviour* best = nullptr;
        float best_d = 1e9f;
        for (const auto& node : BotController::Instance->objects_spawned) {
            NPCBehaviour* c = node.NPC();
            // Fish are food without health; a hunted creature counts while it lives.
            if (c == nullptr || !c->gameObject()->activeInHierarchy() ||
                (c->max_hp > 0 && c->Dead()))
                continue;
            bool match = false;
            for (const std::string& k : c->task_keys)
                match = match || k == key;
            const float d = (c->transform()->position() - around).magnitude();
            if (match && d < best_d) {
                best = c;
                best_d = d;
            }
        }
        return best;
    }
    // Chases creatures wearing `key` and eats (or bites) them until the mission line changes.
    void Hunt(const std::string& key, const std::string& button, Vector3 around) {
        const std::string line = Mission();
        for (int tries = 0; tries < 400 && Mission() == line; ++tries) {
            CloseLevelUp();
            NPCBehaviour* prey = Nearest(key, around);
            if (prey == nullptr) {  // none in the sea about: back to where they live
                KeepAlive();
                SwimTo(
                    around, 5.0f, [&] { return Nearest(key, around) != nullptr; }, 0.5f);
                continue;
            }
            const engine::Handle<NPCBehaviour> h = prey;
            SwimTo(
                prey->transform()->position(), 2.0f,
                [&] {
                    return !h || (h->max_hp > 0 && h->Dead()) ||
                           Shown("HUD/ContextButtons/" + button);
                },
                6.0f);
            for (int bites = 0; bites < 12 && h && Mission() == line; ++bites) {
                if (Shown("HUD/ContextButtons/" + button))
                    Press(button);
                else if (button == "Bite")
                    engine::testing::Tap("HUD/AttackButton", kDt);
                else
                    break;
                Step(45, kDt);
                if (h && h->max_hp > 0 && !h->Dead())
                    SwimTo(
                        h->transform()->position(), 2.0f, [&] { return !h || h->Dead(); }, 2.0f);
            }
        }
        EXPECT_NE(Mission(), line) << "still on: " << line;
    }

    PlayerController* whale = nullptr;
};

TEST_F(QuestLinesPlay, MissionsZeroToTwoAndNettiesNetByHand) {
    ASSERT_NO_FATAL_FAILURE(Start(0));
    const Vector3 home = At("World/Home Reef/Markers/Start");
    // Mission 0: three fish, then a turtle hunted down.
    ASSERT_EQ(Mission(), "Eat three fish");
    Hunt("fish", "EatButton", home);
    ASSERT_EQ(Mission(), "Hunt a turtle");
    Hunt("turtle", "Bite", home);
    ASSERT_EQ(StaticData::MissionLevel, 1);

    // Mission 1: Old Turtle, a pearl, the old vase.
    ASSERT_EQ(Mission(), "Talk to Old Turtle");
    ASSERT_NO_FATAL_FAILURE(TalkTo("World/Old Turtle"));
    ASSERT_EQ(Mission(), "Take a pearl from the pearl bed");
    SwimTo(At("World/Pearl Bed/Pearl"), 2.5f,
           [&] { return Shown("HUD/ContextButtons/TakeButton"); });
    ASSERT_TRUE(Press("TakeButton"));
    ASSERT_EQ(Mission(), "Knock over the old vase");
    SwimTo(At("World/Knockable Shells/Old Vase"), 0.5f,
           [&] { return Mission() != "Knock over the old vase"; });
    ASSERT_EQ(StaticData::MissionLevel, 2);

    // Nettie's net on the way: the offer taken, the net found, given back.
    const int32_t gold = StaticData::GoldCurrent;
    SwimTo(At("Quests/Side Quests/Givers/Nettie"), 1.0f,
           [&] { return Shown("Talk/ChoiceWindow"); });
    for (int frame = 0; frame * kDt < 4.0f && !Shown("Talk/ChoiceWindow"); ++frame)
        Step(1, kDt);  // her offer comes out of the fade
    ASSERT_TRUE(Shown("Talk/ChoiceWindow"));
    ASSERT_TRUE(engine::testing::Tap("Talk/ChoiceWindow/Ok", kDt));
    ASSERT_EQ(SideLine(), "Find Nettie's net");
    SwimTo({-10, -9, -44}, 2.5f, [&] { return Shown("HUD/ContextButtons/TakeButton"); });
    ASSERT_TRUE(Press("TakeButton"));
    ASSERT_EQ(SideLine(), "Give Nettie her net");
    SwimTo(At("Quests/Side Quests/Givers/Nettie"), 3.0f,
           [&] { return Shown("HUD/ContextButtons/GiveButton"); });
    ASSERT_TRUE(Press("GiveButton"));
    ASSERT_NO_FATAL_FAILURE(ReadToEnd());
    EXPECT_EQ(SideLine(), "");
    EXPECT_GE(StaticData::GoldCurrent, gold + 60);

    // Mission 2: the Surface Light, the storm crate, the grouper, a turtle on the reef, the
    // Reef Keeper.
    ASSERT_EQ(Mission(), "Breathe at the Surface Light");
    SwimTo(At("World/Home Reef/Markers/Surface Light"), 2.0f,
           [&] { return Mission() != "Breathe at the Surface Light"; });
    ASSERT_EQ(Mission(), "Break open the storm crate");
    SwimTo(At("World/Breakable Crate"), 0.5f,
           [&] { return Mission() != "Break open the storm crate"; });
    ASSERT_EQ(Mission(), "Chase the grumpy grouper off");
    const engine::Handle<engine::GameObject> grouper =
        Find("Quests/Mission Objects/Grumpy Grouper");
    for (int i = 0; i < 20 && Mission() == "Chase the grumpy grouper off"; ++i) {
        SwimTo(
            grouper->transform()->position(), 3.0f, [] { return false; }, 8.0f);
        engine::testing::Tap("HUD/AttackButton", kDt);
        Step(45, kDt);
    }
    ASSERT_EQ(Mission(), "Hunt a turtle on the reef");
    Hunt("turtle", "Bite", home);
    ASSERT_EQ(Mission(), "Tell Reef Keeper");
    ASSERT_NO_FATAL_FAILURE(TalkTo("World/Reef Keeper"));
    EXPECT_EQ(StaticData::MissionLevel, 3);
}

}  // namespace
}  // namespace pelagic::testing
