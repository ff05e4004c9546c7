// The whale's three actions in the game scene, pressed on their buttons: the jump along its
// curves and its end, the dash, the bite with its critical hits, the cooldowns and the energy
// gating of the buttons, and a jump stopped by something above the water.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/IEnemy.h"
#include "core/IInterractable.h"
#include "core/Sounder.h"
#include "engine/anim/Animator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "player/CD_Button.h"
#include "player/TransformCurves.h"
#include "tests/player/WhaleTestSupport.h"

namespace pelagic::testing {

// A creature stand-in the whale can bite: records each bite and each alarm raised for it.
class BiteTarget final : public engine::Component, public IInterractable, public IEnemy {
    PEL_COMPONENT(BiteTarget)
public:
    std::vector<int32_t> bites;
    std::vector<IEnemy*> alarms;  // what the whale's OnAttackEnemy carried

    InterractableType interractale_type() const override { return InterractableType::Enemy; }
    engine::Component* GetMB() override { return this; }
    // The bite is only recorded and no health is kept, so one target can take a thousand bites in
    // the critical hit test.
    void TakeDamage(int32_t amount) override { bites.push_back(amount); }
    void Death() override {}
    void OnWhaleAttack(IEnemy* enemy) { alarms.push_back(enemy); }
};
PEL_REGISTER_COMPONENT(BiteTarget)
void BiteTarget::Reflect(engine::TypeBuilder<BiteTarget>&) {}

namespace {

using engine::Vector3;
using engine::testing::Tap;

// Adds a target to bite and shortcuts for sounds and buttons to the shared whale scene. The tests
// advance time in frames of kDt and read prices, times and cooldowns from the whale itself, so
// most expectations follow its settings.
class WhaleActions : public WhaleTest {
protected:
    // A creature stand-in with a trigger sphere at `at`.
    BiteTarget* SpawnTarget(const std::string& name, Vector3 at, float radius = 0.5f) {
        engine::GameObject* go = engine::Scene::Get().CreateGameObject(name);
        go->transform()->SetPosition(at);
        // A trigger reports overlaps without pushing bodies apart, so the target does not shove
        // the whale it is placed beside.
        go->AddComponent<engine::SphereCollider>()->isTrigger = true;
        go->GetComponent<engine::SphereCollider>()->radius = radius;
        return go->AddComponent<BiteTarget>();
    }
    bool Playing(const std::string& clip) const { return Sounder::Instance->IsPlaying(clip); }
    engine::Button* ButtonOf(const std::string& path) const { return Get<engine::Button>(path); }
};

// The depth limit lies between the two starts: 3 below is refused without sound or energy cost, 2
// below is accepted and charged at once. The accepted jump is then followed frame by frame to its
// end.
TEST_F(WhaleActions, AJumpTooDeepIsRefusedAndOneNearTheSurfaceFollowsTheCurves) {
    Place({0, -3, 0});
    ASSERT_TRUE(Tap("HUD/JumpButton", kDt));
    Step(2, kDt);
    EXPECT_FALSE(whale->jumping);
    EXPECT_FALSE(Playing("jump"));
    EXPECT_EQ(Stat(StatType::energy), 100);
    EXPECT_FLOAT_EQ(Position().y, -3.0f);

    StepSecs(whale->jump_cd + 0.1f);  // the button cools down even for a refused jump
    Place({0, -2, 0});
    ASSERT_TRUE(Tap("HUD/JumpButton", kDt));
    EXPECT_TRUE(whale->jumping);
    EXPECT_TRUE(Playing("jump"));
    EXPECT_EQ(Stat(StatType::energy), 100 - whale->jump_energy_price);

    const TransformCurves* curves = Get<TransformCurves>("Player");
    const float duration = curves->time;
    float highest = Position().y;
    float t = 0.0f;
    // The loop ends with the coroutine. The assertion at its foot stops the test half a second
    // after the curve time, so a jump that does not finish cannot hang the run.
    while (whale->IsRunning("cr_Jump")) {
        Step(1, kDt);
        t += kDt;
        highest = std::max(highest, Position().y);
        // The step may just have ended the jump and levelled the whale, so the pitch is compared
        // only while the coroutine still runs.
        if (whale->IsRunning("cr_Jump")) {
            // Its pitch is the take-off pitch (level) plus the curve at the jump's time.
            const float pitch =
                engine::Mathf::DeltaAngle(0.0f, whale->transform()->eulerAngles().x);
            // DeltaAngle turns the 0 to 360 range of Euler angles into a signed angle, so a
            // reading of 350 becomes -10 and can be compared with the curve. The curve is read at
            // the elapsed fraction of the jump, from 0 to 1.
            ASSERT_NEAR(pitch, curves->GetRotation(t / duration).x, 0.05f) << "at " << t << " s";
        }
        ASSERT_LT(t, duration + 0.5f);
    }
    EXPECT_NEAR(t, duration, 2 * kDt);
    EXPECT_GT(highest, 1.0f) << "the jump breaks the surface";
    EXPECT_LT(Position().y, whale->waterLevel) << "and ends back in the water";
    EXPECT_GT(Position().z, 10.0f) << "ahead of the take-off";
    EXPECT_FALSE(whale->jumping);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, whale->transform()->eulerAngles().x), 0.0f, 1e-3f);
    auto* body = Get<engine::Rigidbody>("Player");
    // The jump has to hand the body back as normal swimming needs it: no gravity, and rotation
    // frozen.
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(body->constraints, engine::RigidbodyConstraints::FreezeRotation);
}

// Jump is called directly, so the button's energy check plays no part. The price is 5 more than
// the energy held, and the cost stops at 0 instead of refusing the jump or going negative.
TEST_F(WhaleActions, AJumpStartedWithLessEnergyThanItsPriceLeavesNone) {
    // With one refill per 1000 seconds no point comes back during the test, so the 0 can be
    // compared exactly.
    whale->energy_refill_time = 1000.0f;
    stats->SetCurrentValue(StatType::energy, whale->jump_energy_price - 5);
    Place({0, -1, 0});
    whale->Jump();
    EXPECT_TRUE(whale->jumping);
    EXPECT_EQ(Stat(StatType::energy), 0);
}

// The whale stays helpless above the surface until the lose screen comes up. The test then follows
// the way back through the paid resurrection and checks that the leftover jump state was cleared.
TEST_F(WhaleActions, AJumpEndingAboveTheWaterStrandsTheWhaleAndKillsItTwoSecondsLater) {
    StaticData::GoldCurrent = 100;  // enough to buy the life back afterwards
    StaticData::GoldTotal = 50;
    auto* curves = Get<TransformCurves>("Player");
    // Without pitch, and with a height curve that holds 3 to the end, nothing brings the whale
    // down again before the jump is over.
    curves->rotation_x = {};
    curves->position_y = engine::AnimationCurve::Constant(0, 1, 3.0f);  // straight up
    Place({0, -2, 0});
    whale->Jump();
    while (whale->IsRunning("cr_Jump"))
        Step(1, kDt);
    ASSERT_TRUE(whale->AboveWater());
    EXPECT_TRUE(whale->jumping) << "stranded: normal motion stays off";
    // The waits of 1.9 and 0.2 seconds put the death between 1.9 and 2.1 seconds after the jump's
    // end.
    StepSecs(1.9f);
    EXPECT_FALSE(LoseScreenShown());
    StepSecs(0.2f);
    EXPECT_TRUE(LoseScreenShown());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);

    // Bought back, it swims again instead of staying stuck in its jump.
    ASSERT_TRUE(Tap("Screens/LoseScreen/ResurrectButton", kDt));
    ASSERT_EQ(Interstitials(), 1);
    // The resurrection goes through an interstitial, and time runs again only after that ad is
    // reported hidden. The report needs the unit id of the ad that was shown, which is the last
    // recorded call.
    ads->ReportInterstitialHidden(ads->calls.back().ad_unit_id);
    Step(2, kDt);
    ASSERT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(whale->jumping);
    engine::testing::SetAxis("Vertical", 1.0f);
    const float z0 = Position().z;
    StepSecs(1.0f);
    // More than 5 units in one second of forward input shows that steering works again, not merely
    // that the flag was reset.
    EXPECT_GT(Position().z, z0 + 5.0f);
}

// The hit ends the jump's control early: gravity takes the body, its constraints are lifted and
// the jumping flag drops, while the coroutine goes on. Only at the coroutine's end are gravity,
// constraints, the motion block and the velocity put back to their swimming state.
TEST_F(WhaleActions, AJumpThatHitsSomethingAboveTheWaterFallsAndGetsItsBodyBackAtTheEnd) {
    Place({0, -1, 0});
    engine::GameObject* wall = engine::Scene::Get().CreateGameObject("Wall");
    // With a size of 20 by 4 by 1 the wall spans y from 2 to 6 and z from 11.5 to 12.5, so the
    // whale can meet it only in the air and ahead of its take-off.
    wall->transform()->SetPosition({0, 4, 12});
    wall->AddComponent<engine::BoxCollider>()->size = {20, 4, 1};
    Step(1, kDt);
    whale->Jump();
    auto* body = Get<engine::Rigidbody>("Player");
    // The checks inside the loop run only on frames with gravity on. The flag proves that there
    // was at least one such frame.
    bool fell = false;
    while (whale->IsRunning("cr_Jump")) {
        Step(1, kDt);
        if (body->useGravity) {
            fell = true;
            EXPECT_EQ(body->constraints, engine::RigidbodyConstraints::None);
            EXPECT_FALSE(whale->jumping) << "control went back to normal motion";
        }
    }
    EXPECT_TRUE(fell) << "the hit above the water handed the body to gravity";
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(body->constraints, engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_FALSE(whale->motionBlock);
    EXPECT_EQ(body->velocity, Vector3::zero);
}

// The energy rule is checked twice, on the button and in Dash itself, because the direct call does
// not pass through the button. With a price of 5, an energy of 4 is too little, and the last part
// shows that exactly 5 is enough.
TEST_F(WhaleActions, ADashWithTooLittleEnergyIsDisabledAndDoesNothing) {
    whale->dash_energy_price = 5;
    stats->SetCurrentValue(StatType::energy, 4);
    whale->energy_refill_time = 1000.0f;  // no rest points meanwhile
    Step(1, kDt);
    EXPECT_FALSE(ButtonOf("HUD/DashButton")->interactable);
    whale->Dash();
    EXPECT_EQ(Stat(StatType::energy), 4);
    EXPECT_FLOAT_EQ(whale->speed_multipler, 1.0f);
    // The tap counts as delivered even on a disabled button, so the cooldown flag is what shows
    // that the press had no effect.
    ASSERT_TRUE(Tap("HUD/DashButton", kDt));
    EXPECT_FALSE(Get<CD_Button>("HUD/DashButton")->buttonReset)
        << "a disabled button is not pressed";

    stats->SetCurrentValue(StatType::energy, 5);
    Step(1, kDt);
    EXPECT_TRUE(ButtonOf("HUD/DashButton")->interactable);
}

TEST_F(WhaleActions, ADashSpeedsTheWhaleUpForItsTimeAndCoolsItsButtonDown) {
    Place({0, -5, 0});
    engine::testing::SetAxis("Vertical", 1.0f);
    Step(1, kDt);
    ASSERT_TRUE(Tap("HUD/DashButton", kDt));
    EXPECT_EQ(Stat(StatType::energy), 100 - whale->dash_energy_price);
    EXPECT_FLOAT_EQ(whale->speed_multipler, whale->dash_multipler);
    EXPECT_FALSE(ButtonOf("HUD/DashButton")->interactable);
    const float z0 = Position().z;
    Step(25, kDt);
    // The 25 steps make half a second, so the expected distance is 0.5 times the base speed times
    // the dash factor. The tolerance of 0.2 leaves room for frame rounding.
    EXPECT_NEAR(Position().z - z0, 0.5f * whale->base_speed * whale->dash_multipler, 0.2f);

    // The half second already stepped comes on top, so this wait ends safely past the dash but
    // still within the cooldown, which is the longer of the two.
    StepSecs(whale->dash_time);
    EXPECT_FLOAT_EQ(whale->speed_multipler, 1.0f);
    EXPECT_FALSE(ButtonOf("HUD/DashButton")->interactable) << "still cooling down";
    StepSecs(whale->dash_cd - whale->dash_time);
    EXPECT_TRUE(ButtonOf("HUD/DashButton")->interactable);
    EXPECT_FALSE(Find("HUD/DashButton/Fill")->activeSelf());
}

TEST_F(WhaleActions, TheCooldownShadeShrinksAndAZeroCooldownEndsAtTheFirstFrame) {
    auto* jump = Get<CD_Button>("HUD/JumpButton");
    Place({0, -10, 0});  // too deep to jump: only the button acts
    ASSERT_TRUE(Tap("HUD/JumpButton", kDt));
    EXPECT_TRUE(jump->buttonReset);
    EXPECT_TRUE(Find("HUD/JumpButton/Fill")->activeSelf());
    StepSecs(whale->jump_cd / 2);
    // Halfway through the cooldown the shade should be half full, with 0.05 allowed for the frames
    // around the tap.
    EXPECT_NEAR(Get<engine::Image>("HUD/JumpButton/Fill")->fillAmount, 0.5f, 0.05f);

    // A cooldown of zero length still begins as a normal one: the flag is set by StartCD and
    // cleared only when a frame has run.
    jump->Init(0.0f);
    jump->StartCD();
    EXPECT_TRUE(jump->buttonReset);
    Step(1, kDt);
    EXPECT_FALSE(jump->buttonReset);
    EXPECT_FALSE(Find("HUD/JumpButton/Fill")->activeSelf());
    Step(1, kDt);  // the whale's gating frees the button at the start of its next frame
    EXPECT_TRUE(ButtonOf("HUD/JumpButton")->interactable);
}

// The swing and the sound belong to the attack itself and must not depend on finding a target.
TEST_F(WhaleActions, ABiteWithNothingInReachStillSwingsAndSounds) {
    Place({0, -5, 0});
    whale->Attack();
    Step(1, kDt);
    EXPECT_EQ(Get<engine::Animator>("Player")->currentStateName(), "Attack1");
    EXPECT_TRUE(Playing("bite"));
}

// The steps between the two spawns make the first target enter the reach before the second, so the
// order of arrival is certain. The bite hits only the second, and the event names the bitten enemy
// to its subscribers. When the second target is moved away, the next bite falls back to the first.
TEST_F(WhaleActions, TheBiteGoesToTheEnemyThatCameIntoReachLastAndAlarmsTheAllies) {
    Place({0, -5, 0});
    BiteTarget* first = SpawnTarget("First", {0, -5, 4});
    Step(2, kDt);
    BiteTarget* second = SpawnTarget("Second", {1, -5, 4});
    Step(2, kDt);
    // The first target is subscribed by hand and so plays an ally that hears of the attack on the
    // other one.
    whale->OnAttackEnemy.Subscribe(first, &BiteTarget::OnWhaleAttack);
    whale->Attack();
    EXPECT_TRUE(first->bites.empty());
    ASSERT_EQ(second->bites.size(), 1u);
    EXPECT_EQ(second->bites[0], whale->damage);
    ASSERT_EQ(first->alarms.size(), 1u);
    // BiteTarget has several base classes, so its IEnemy part may have another address than the
    // object. The cast makes both sides the same kind of pointer.
    EXPECT_EQ(first->alarms[0], static_cast<IEnemy*>(second));

    // Out of reach again, the other one is the target.
    second->transform()->SetPosition({0, -5, 60});
    Step(2, kDt);
    whale->Attack();
    EXPECT_EQ(first->bites.size(), 1u);
    EXPECT_EQ(second->bites.size(), 1u);
}

TEST_F(WhaleActions, AThingWithTwoCollidersStaysInReachUntilBothHaveLeft) {
    Place({0, -5, 0});
    BiteTarget* target = SpawnTarget("Big", {0, -5, 4}, 0.5f);
    engine::GameObject* go = target->gameObject();
    Step(2, kDt);
    // A second, wider trigger on the same object.
    auto* wide = go->AddComponent<engine::SphereCollider>();
    wide->isTrigger = true;
    wide->radius = 3.0f;
    Step(2, kDt);
    // The small sphere leaves the reach; the wide one still touches it.
    go->transform()->SetPosition({0, -5, 9.5f});
    Step(2, kDt);
    whale->Attack();
    EXPECT_EQ(target->bites.size(), 1u);
    go->transform()->SetPosition({0, -5, 60});
    Step(2, kDt);
    whale->Attack();
    EXPECT_EQ(target->bites.size(), 1u);
}

TEST_F(WhaleActions, CriticalBitesComeFromLevel21OnAtAboutOneInFive) {
    Place({0, -5, 0});
    BiteTarget* target = SpawnTarget("Shark", {0, -5, 4});
    Step(2, kDt);
    // The bounds apply to the double bites among 1000. One in five means about 200, with a
    // standard deviation near 13, so 150 to 250 is a wide margin. Levels 20 and 21 stand on either
    // side of the first level with critical hits.
    struct Case {
        int32_t level;
        int min_doubles;
        int max_doubles;
    };
    const Case cases[] = {{20, 0, 0}, {21, 150, 250}, {30, 150, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The same seed before each row makes the counts repeatable from run to run.
        engine::Random::InitState(7);
        StaticData::PlayerLevel = c.level;
        target->bites.clear();
        for (int i = 0; i < 1000; ++i)
            whale->Attack();
        ASSERT_EQ(target->bites.size(), 1000u);
        int doubles = 0;
        for (int32_t bite : target->bites) {
            // Only the plain and the doubled damage are allowed; any other amount fails and is
            // printed.
            EXPECT_TRUE(bite == whale->damage || bite == 2 * whale->damage) << bite;
            doubles += bite == 2 * whale->damage ? 1 : 0;
        }
        EXPECT_GE(doubles, c.min_doubles);
        EXPECT_LE(doubles, c.max_doubles);
    }
}

// The price of the bite is only a threshold for the button: one point below disables it and the
// exact price enables it. After the press the energy is unchanged while the cooldown has started.
// The slow refill keeps a returning point from blurring either check.
TEST_F(WhaleActions, TheAttackButtonIsEnabledOnlyWithEnoughEnergyButTheBiteCostsNone) {
    whale->energy_refill_time = 1000.0f;
    stats->SetCurrentValue(StatType::energy, whale->attack_energy_price - 1);
    Step(1, kDt);
    EXPECT_FALSE(ButtonOf("HUD/AttackButton")->interactable);
    stats->SetCurrentValue(StatType::energy, whale->attack_energy_price);
    Step(1, kDt);
    EXPECT_TRUE(ButtonOf("HUD/AttackButton")->interactable);
    ASSERT_TRUE(Tap("HUD/AttackButton", kDt));
    EXPECT_EQ(Stat(StatType::energy), whale->attack_energy_price);
    EXPECT_TRUE(Get<CD_Button>("HUD/AttackButton")->buttonReset);
}

}  // namespace
}  // namespace pelagic::testing
