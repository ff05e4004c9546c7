/*
 * Checks the timed messages drawn over the game: the HUD popup, the pooled floating text, the
 * label scaler and the damage flash. Small scenes written as JSON supply the objects, and the
 * tests call Show, step time in frames of 0.02 s and read back the text, alpha, position and
 * active state. The floating texts come from the pool, which is initialised before the first Pop.
 * Checks are placed shortly before and after a change is due, so that a frame more or less does
 * not matter.
 */
#include <gtest/gtest.h>

#include "core/MonoPull.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "tests/testkit/GameTest.h"
#include "ui/DamagePopup.h"
#include "ui/InGamePopup.h"
#include "ui/PopupInfo.h"

namespace {

using pelagic::InGamePopup;
using pelagic::MonoPull;
using pelagic::PopupInfo;

// The times here fix the numbers in the tests: the HUD message stays opaque for 3 s and fades for
// 1 s, while a floating text lives for 2 s. "Popup" under "Pull" is the name the pool is asked
// for, and it starts with a single object.
constexpr const char* kHud = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Popup", "active": false, "components": [
      {"type": "RectTransform"}, {"type": "Text"},
      {"type": "PopupInfo", "label": {"ref": "Canvas/Popup", "component": "Text"},
       "show_time": 2, "flash_time": 1}]}]},
  {"name": "Pull", "components": [{"type": "MonoPull"}], "children": [
    {"name": "Popup", "children": [
      {"name": "Floating", "active": false, "components": [
        {"type": "TextMesh"},
        {"type": "InGamePopup", "text": {"ref": "Pull/Popup/Floating", "component": "TextMesh"},
         "TTL": 2, "speed": 1}]}]}]}
]})";

class Popups : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadScene(kHud);
        popup = Get<PopupInfo>("Canvas/Popup");
        Get<MonoPull>("Pull")->Init();
        Step();
    }
    float Alpha() const { return popup->label->color.a; }
    PopupInfo* popup = nullptr;
};

TEST_F(Popups, ShowStaysOpaqueThreeSecondsThenFadesOverTheLastAndHides) {
    popup->Show("I'm hungry");
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->label->text, "I'm hungry");
    // Just before the 3 s are over.
    StepSeconds(2.9f, 0.02f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    // 3.5 s in, half of the fading second is gone, so alpha is near 0.5. The next step reaches 4.1
    // s, past the end.
    StepSeconds(0.6f, 0.02f);
    EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    StepSeconds(0.6f, 0.02f);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(Popups, ASecondShowDuringTheFadeRestartsOpaqueWithTheNewText) {
    popup->Show("first");
    StepSeconds(3.5f, 0.02f);
    ASSERT_LT(Alpha(), 1.0f);
    popup->Show("second");
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(popup->label->text, "second");
    // Seven seconds after the first Show, but only 3.5 after the second. Without a restart the
    // message would be gone.
    StepSeconds(3.5f, 0.02f);
    EXPECT_TRUE(popup->gameObject()->activeSelf()) << "timing restarted";
}

TEST_F(Popups, PausedGameFreezesShowButNotTheTimeIndependentKind) {
    popup->Show("frozen");
    engine::Time::timeScale = 0.0f;
    // Far longer than the message's 4 s, so only stopped game time can keep it there.
    StepSeconds(10.0f, 0.02f);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    popup->ShowTimeIndependent("Sorry, you need to have 5 XP points and have 5 coins to recover.");
    StepSeconds(4.2f, 0.02f);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // The time scale is static and would outlive this test's scene.
    engine::Time::timeScale = 1.0f;
}

TEST_F(Popups, FloatingTextRisesFadesAndAlwaysGoesBackToThePool) {
    MonoPull* pool = MonoPull::Instance.get();
    ASSERT_NE(pool, nullptr);
    // Later rounds only get an object from a pool of one if the earlier showing gave it back.
    for (int round = 0; round < 3; ++round) {
        engine::GameObject* obj = pool->Pop("Popup");
        ASSERT_NE(obj, nullptr);
        auto* floating = obj->GetComponent<InGamePopup>();
        floating->Show(engine::Vector3(0, 5, 0), engine::Color(1, 0, 0, 1), "-12", 0);
        EXPECT_FLOAT_EQ(floating->special_ttl, 2.0f) << "ttl 0 means TTL";
        EXPECT_EQ(floating->text->text, "-12");
        // From height 5 at speed 1 it has reached about 6.5, and it is half a second into its
        // fade.
        StepSeconds(1.5f, 0.02f);
        EXPECT_GT(obj->transform()->position().y, 6.0f) << "rises";
        EXPECT_LT(floating->text->color.a, 1.0f) << "fading in its last second";
        // 2.1 s in all, just past its life of 2.
        StepSeconds(0.6f, 0.02f);
        EXPECT_FALSE(obj->activeSelf());
    }
    EXPECT_EQ(pool->Nodes("Popup")->size(), 1u) << "one object served every showing";
}

TEST_F(Popups, FloatingTextWithOneSecondAndDefaultFadeStartsFadingAtOnce) {
    engine::GameObject* obj = MonoPull::Instance->Pop("Popup");
    auto* floating = obj->GetComponent<InGamePopup>();
    // The life is as long as the fade, so no opaque time is left and two frames are enough to see
    // it.
    floating->Show(engine::Vector3::zero, engine::Color(1, 1, 0, 1), "+5", 1.0f);
    Step(2, 0.02f);
    EXPECT_LT(floating->text->color.a, 1.0f);
}

TEST_F(Popups, ScalerGrowsWithTheSquareOfTheDistance) {
    LoadScene(R"({"objects": [{"name": "Eye"},
        {"name": "Label", "transform": {"position": [0, 0, 50]},
         "components": [{"type": "PopupScaler", "target": {"ref": "Eye", "component": "Transform"}}]}]})");
    Step();
    EXPECT_NEAR(Find("Label")->transform()->localScale.x, 2.0f, 1e-4);  // 1 + 2500/10000 * 4
    Find("Label")->transform()->localPosition = engine::Vector3(0, 0, 500);
    Step();
    // The formula would give 1 + 250000 / 10000 * 4 = 101, so the scale is held to 5.
    EXPECT_NEAR(Find("Label")->transform()->localScale.y, 5.0f, 1e-4);
}

}  // namespace

namespace {

class DamageFlash : public engine::testing::GameTest {};

TEST_F(DamageFlash, FlashPlaysThenItsEndEventHidesItAndItCanFlashAgain) {
    LoadScene(R"({"objects": [{"name": "Flash", "components": [
        {"type": "Animator", "controller": "animators/damage_flash.json"},
        {"type": "DamagePopup", "anim": {"ref": "Flash", "component": "Animator"}}]}]})");
    auto* flash = Get<pelagic::DamagePopup>("Flash");
    flash->gameObject()->SetActive(false);
    // The second round shows that the flash can start again after its end event has hidden it.
    for (int round = 0; round < 2; ++round) {
        flash->Show();
        EXPECT_TRUE(flash->gameObject()->activeSelf());
        StepSeconds(0.3f, 0.02f);
        EXPECT_TRUE(flash->gameObject()->activeSelf());
        StepSeconds(0.2f, 0.02f);
        EXPECT_FALSE(flash->gameObject()->activeSelf()) << "round " << round;
    }
}

}  // namespace
