// What the game scene's HUD tells the player beside the four bars: the level line with its
// experience bar, the numbers on the bars (under the pointer, or always by the player's
// setting), the UI scale setting, and the first low-air hint.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "core/StaticData.h"
#include "engine/math/Vector3.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerStats.h"
#include "tests/gamekit/GameSceneTest.h"
#include "tests/testkit/UiTestHelpers.h"
#include "ui/BreathHint.h"
#include "ui/HudSettings.h"

namespace pelagic {
namespace {

using engine::testing::PointerMove;
using engine::testing::ScreenCenter;

// The tests start the game scene, change the state behind the HUD and step at least one frame
// before they read its texts and images by path, because the HUD catches up in its own updates.
class HudGameTest : public testing::GameSceneTest {
protected:
    void TearDown() override {
        // The setting is static, so it would outlive the scene and put numbers on the bars in
        // later tests.
        HudSettings::barNumbersAlways = false;
        GameSceneTest::TearDown();
    }
    std::string TextAt(const std::string& path) { return Get<engine::Text>(path)->text; }
    // Call it after StartGameScene, since it goes through the scene's PlayerController.
    PlayerStats* Stats() { return PlayerController::Instance()->Stats(); }
};

TEST_F(HudGameTest, TheLevelLineFollowsEveryGainAndLevelUp) {
    ASSERT_NO_FATAL_FAILURE(StartGameScene(0));
    Step(2);
    EXPECT_EQ(TextAt("HUD/Level/Title"), "Level 1");
    EXPECT_EQ(TextAt("HUD/Level/Experience"), "0 / 100 XP");
    EXPECT_FLOAT_EQ(Get<engine::Image>("HUD/Level/Bar/Fill")->fillAmount, 0.0f);

    StaticData::AddGold(60);  // a kill's reward
    Step();
    EXPECT_EQ(TextAt("HUD/Level/Experience"), "60 / 100 XP");
    // 60 of the 100 needed, so the bar is 0.6 full and the level stays 1.
    EXPECT_FLOAT_EQ(Get<engine::Image>("HUD/Level/Bar/Fill")->fillAmount, 0.6f);

    StaticData::AddGold(50);  // past 100: level 2, 10 into it, 130 to go
    Step();
    EXPECT_EQ(TextAt("HUD/Level/Title"), "Level 2");
    EXPECT_EQ(TextAt("HUD/Level/Experience"), "10 / 130 XP");
    // The total is 110, but the bar counts from the new level's start: 10 / 130 is about 0.077.
    EXPECT_NEAR(Get<engine::Image>("HUD/Level/Bar/Fill")->fillAmount, 10.0f / 130.0f, 1e-6f);
}

TEST_F(HudGameTest, ABarShowsItsNumbersWhileThePointerIsOnIt) {
    ASSERT_NO_FATAL_FAILURE(StartGameScene());
    Step(2);
    // Read from the stats, so the expected texts do not depend on the whale's tuning.
    const int32_t max = Stats()->GetMaxValue(StatType::health);
    EXPECT_EQ(TextAt("HUD/Bars/Health/Label"), "Health");
    PointerMove(ScreenCenter("HUD/Bars/Health"));
    // The pointer report takes effect at this frame's start.
    Step();
    EXPECT_EQ(TextAt("HUD/Bars/Health/Label"), fmt::format("Health  {0} / {0}", max));
    EXPECT_EQ(TextAt("HUD/Bars/Water/Label"), "Water") << "only the bar under the pointer";
    // The pointer stays on the bar, so numbers already on show have to follow the loss.
    PlayerController::Instance()->TakeDamege(10, nullptr);
    Step();
    EXPECT_EQ(TextAt("HUD/Bars/Health/Label"), fmt::format("Health  {} / {}", max - 10, max));
    PointerMove({960, 540});
    Step();
    EXPECT_EQ(TextAt("HUD/Bars/Health/Label"), "Health");
}

TEST_F(HudGameTest, WithTheSettingOnEveryBarAlwaysShowsItsNumbers) {
    // Stored before the scene starts. No pointer is moved on to a bar in this test, so the numbers
    // come from the setting alone.
    engine::KeyValueStore::Default().SetInt(HudSettings::kBarNumbersKey, 1);
    ASSERT_NO_FATAL_FAILURE(StartGameScene());
    Step(2);
    for (const char* stat : {"Health", "Energy", "Hunger", "Water"}) {
        SCOPED_TRACE(stat);
        const std::string label = TextAt(std::string("HUD/Bars/") + stat + "/Label");
        // Searching backwards from position 0 can only match at the very start, so the label has
        // to begin with the bar's name.
        EXPECT_EQ(label.rfind(stat, 0), 0u) << label;
        EXPECT_NE(label.find(" / "), std::string::npos) << label;
    }
}

TEST_F(HudGameTest, TheUiScaleSettingSizesEveryCanvasWithinItsLimits) {
    struct Case {
        int stored;  // percent; 0 leaves the key out
        float scale;
    };
    // Stored percent becomes a factor: 120 gives 1.2 and 80 gives 0.8, which are also the limits,
    // so 500 and 10 end on the nearer one. Without a key the scale is 1.
    for (const Case& c :
         {Case{0, 1.0f}, Case{120, 1.2f}, Case{80, 0.8f}, Case{500, 1.2f}, Case{10, 0.8f}}) {
        SCOPED_TRACE(c.stored);
        engine::KeyValueStore& store = engine::KeyValueStore::Default();
        // Removes what an earlier case stored, so the case with 0 runs without a key wherever it
        // stands in the table.
        store.DeleteKey(HudSettings::kUiScaleKey);
        if (c.stored != 0)
            store.SetInt(HudSettings::kUiScaleKey, c.stored);
        ASSERT_NO_FATAL_FAILURE(StartGameScene());
        Step();
        // Checks the scale itself, then a real element: the stick is 408 pixels wide at 1.2 and
        // 272 at 0.8.
        EXPECT_FLOAT_EQ(engine::Canvas::uiScale, c.scale);
        // The stick is 340 canvas units across on a 1920x1080 window.
        EXPECT_NEAR(Get<engine::RectTransform>("HUD/Stick")->screenRect().width, 340 * c.scale,
                    0.01f);
    }
}

TEST_F(HudGameTest, TheFirstTimeAirRunsLowUnderWaterAHintSaysToBreatheOnceOnly) {
    ASSERT_NO_FATAL_FAILURE(StartGameScene());
    Step(2);
    // The mission's description the scene opened with goes first.
    Find("HUD/Popup")->SetActive(false);
    auto* whale = PlayerController::Instance();
    const int32_t max = Stats()->GetMaxValue(StatType::water);
    // Low air at the surface is no news: the whale is breathing.
    whale->transform()->SetPosition({0, whale->waterLevel, 0});
    // A fifth of the maximum is low enough to bring the hint once the whale is down, so here the
    // surface alone holds it back.
    Stats()->SetCurrentValue(StatType::water, max / 5);
    Step(2);
    EXPECT_FALSE(Find("HUD/Popup")->activeSelf()) << TextAt("HUD/Popup");

    // Only the position changes; the air is still at a fifth.
    whale->transform()->SetPosition({0, -10, 0});
    Step(2);
    ASSERT_TRUE(Find("HUD/Popup")->activeSelf());
    const std::string hint = TextAt("HUD/Popup");
    EXPECT_NE(hint.find("surface"), std::string::npos) << hint;

    // The popup is hidden by hand and the air refilled before it runs low again, so a hint tied to
    // the drop alone would reappear.
    Find("HUD/Popup")->SetActive(false);
    Stats()->SetCurrentValue(StatType::water, max);
    Step(2);
    Stats()->SetCurrentValue(StatType::water, max / 5);
    Step(2);
    EXPECT_FALSE(Find("HUD/Popup")->activeSelf()) << "shown a second time";
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt(BreathHint::kShownKey), 1);
}

}  // namespace
}  // namespace pelagic
