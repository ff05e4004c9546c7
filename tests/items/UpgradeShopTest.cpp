/*
 * Builds a small shop scene from JSON text and checks what buying stat levels does to gold,
 * levels, maximum values, labels, bars and saved data. Row writes one shop row, kScene puts four
 * of them under a canvas, and the fixture loads that scene and reads objects back by path.
 * Purchases go either through a tap on a row's button or straight to IncreaseStat, with gold and
 * levels set beforehand in the static StaticData. After changing those values by hand, a test must
 * call Show before it reads labels or taps.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/StaticData.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "items/UpgradeBox.h"
#include "player/PlayerController.h"
#include "player/PlayerStats.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace {

using pelagic::PlayerController;
using pelagic::StaticData;
using pelagic::StatType;
using pelagic::UpgradeBox;

// Returns the JSON for one row. The slider, label and button references are absolute scene paths
// built from name, so they resolve only while the row sits directly under Canvas/Shop. The stat
// text becomes the button's click argument, which is how one IncreaseStat handler serves four
// buttons. The y value keeps the buttons apart.
std::string Row(const std::string& name, const std::string& stat, int y) {
    const std::string path = "Canvas/Shop/" + name;
    return R"({"name": ")" + name + R"(", "components": [{"type": "UpgradeItem",
        "slider": {"ref": ")" +
           path + R"(/Bar", "component": "Slider"},
        "price_label": {"ref": ")" +
           path + R"(/Price", "component": "Text"},
        "button": {"ref": ")" +
           path + R"(/Buy"}}], "children": [
        {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
        {"name": "Price", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Buy", "components": [{"type": "RectTransform", "anchoredPosition": [300, )" +
           std::to_string(y) + R"(]}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": {"ref": "Canvas/Shop",
           "component": "UpgradeBox"}, "method": "IncreaseStat", "argument": ")" +
           stat + R"("}]}]}]})";
}

// Canvas/HudGold is wired to both the main controller and the shop, so a purchase has two gold
// labels to update. The rows are placed 200 units apart, from 300 down to -300.
const std::string kScene = R"({"objects": [
  {"name": "Game", "components": [{"type": "MainConroller",
     "player": {"ref": "Whale", "component": "PlayerController"},
     "gold": {"ref": "Canvas/HudGold", "component": "Text"}}]},
  {"name": "Whale", "components": [{"type": "PlayerController", "hunger_consume_time": 1000,
     "water_consume_time": 1000, "normal_energy_consume_time": 1000}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "HudGold", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "Shop", "components": [{"type": "UpgradeBox",
       "health": {"ref": "Canvas/Shop/Health", "component": "UpgradeItem"},
       "energy": {"ref": "Canvas/Shop/Energy", "component": "UpgradeItem"},
       "hunger": {"ref": "Canvas/Shop/Hunger", "component": "UpgradeItem"},
       "water": {"ref": "Canvas/Shop/Water", "component": "UpgradeItem"},
       "gold": {"ref": "Canvas/Shop/Gold", "component": "Text"},
       "goldGUIText": {"ref": "Canvas/HudGold", "component": "Text"},
       "crit": {"ref": "Canvas/Shop/Crit", "component": "Image"}}], "children": [
      {"name": "Gold", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Crit", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      )" + Row("Health", "health", 300) +
                           "," + Row("Energy", "energy", 100) + "," +
                           Row("Hunger", "hunger", -100) + "," + Row("Water", "water", -300) +
                           "]}]}]}";

class UpgradeShopTest : public engine::testing::GameTest {
protected:
    // Steps one frame after loading so that the components have started before a test touches
    // them. The returned pointer belongs to the scene.
    UpgradeBox* Load() {
        LoadScene(kScene);
        Step();
        return Get<UpgradeBox>("Canvas/Shop");
    }
    PlayerController* Whale() { return Get<PlayerController>("Whale"); }
    std::string Price(const std::string& row) {
        return Get<engine::Text>("Canvas/Shop/" + row + "/Price")->text;
    }
};

TEST_F(UpgradeShopTest, AFirstHealthLevelCostsTwoHundredAndRefillsToTheNewMaximum) {
    UpgradeBox* shop = Load();
    EXPECT_EQ(Price("Health"), "200");
    EXPECT_FLOAT_EQ(Get<engine::Slider>("Canvas/Shop/Health/Bar")->value, 0.1f);
    pelagic::PlayerStats* stats = Whale()->Stats();
    ASSERT_NE(stats, nullptr);
    // Starting from 30 tells a full refill from a simple raise: adding the 20 points gained would
    // give 50, while the test expects 120.
    stats->SetCurrentValue(StatType::health, 30);
    StaticData::GoldCurrent = 200;
    StaticData::GoldTotal = 50;
    shop->Show();
    ASSERT_TRUE(engine::testing::Tap("Canvas/Shop/Health/Buy"));
    EXPECT_EQ(StaticData::GoldCurrent, 0) << "exactly the price";
    EXPECT_EQ(StaticData::GoldTotal, 50) << "experience is not spent";
    EXPECT_EQ(StaticData::StatLevels[StatType::health], 2);
    // The maximum grows by 20 for each level above the first, so level 2 gives 120 and, in the
    // energy test below, level 10 gives 280.
    EXPECT_EQ(stats->GetMaxValue(StatType::health), 120);
    EXPECT_EQ(stats->GetCurrentValue(StatType::health), 120);
    EXPECT_EQ(Price("Health"), "300");
    EXPECT_FLOAT_EQ(Get<engine::Slider>("Canvas/Shop/Health/Bar")->value, 0.2f);
    EXPECT_EQ(Get<engine::Text>("Canvas/Shop/Gold")->text, "0");
    EXPECT_EQ(Get<engine::Text>("Canvas/HudGold")->text, "0");
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    EXPECT_EQ(store.GetInt("HealthLevel"), 2) << "saved at once";
    EXPECT_EQ(store.GetInt("GoldCurrent"), 0);
    EXPECT_EQ(StaticData::StatLevels[StatType::energy], 1) << "the other rows stay";
}

TEST_F(UpgradeShopTest, TooLittleGoldBuysNothing) {
    UpgradeBox* shop = Load();
    // One coin short: the price is 100 times the level plus one, so level 3 costs 400. Calling
    // IncreaseStat directly shows that the purchase itself checks the gold, whatever state the
    // button is in.
    StaticData::GoldCurrent = 399;
    StaticData::StatLevels[StatType::water] = 3;
    shop->IncreaseStat(StatType::water);
    EXPECT_EQ(StaticData::GoldCurrent, 399);
    EXPECT_EQ(StaticData::StatLevels[StatType::water], 3);
}

TEST_F(UpgradeShopTest, TheTenthLevelFillsTheBarAndHidesTheButton) {
    UpgradeBox* shop = Load();
    // Level 9 is the last one that can be raised, at a price of 1000, which leaves 1500 of the
    // 2500 gold.
    StaticData::StatLevels[StatType::energy] = 9;
    StaticData::GoldCurrent = 2500;
    shop->Show();
    EXPECT_EQ(Price("Energy"), "1000");
    EXPECT_TRUE(Find("Canvas/Shop/Energy/Buy")->activeSelf());
    shop->IncreaseStat(StatType::energy);
    EXPECT_EQ(StaticData::GoldCurrent, 1500);
    EXPECT_EQ(Whale()->Stats()->GetMaxValue(StatType::energy), 280);
    EXPECT_FLOAT_EQ(Get<engine::Slider>("Canvas/Shop/Energy/Bar")->value, 1.0f);
    EXPECT_FALSE(Find("Canvas/Shop/Energy/Buy")->activeSelf());
    EXPECT_EQ(Price("Energy"), "1100") << "the last price still shows";
    // The remaining 1500 gold would cover the displayed 1100, so it is the level limit that stops
    // this purchase and not a lack of gold.
    shop->IncreaseStat(StatType::energy);
    EXPECT_EQ(StaticData::StatLevels[StatType::energy], 10) << "no eleventh level";
    EXPECT_EQ(StaticData::GoldCurrent, 1500);
}

TEST_F(UpgradeShopTest, CriticalBitesShowAsUnlockedAboveLevelTwenty) {
    UpgradeBox* shop = Load();
    // The two sprites are told apart by pointer, so their pixels play no part in the result.
    const engine::Sprite* locked =
        engine::Sprite::Create(engine::Texture::Create(1, 1, 4, {0, 0, 0, 255}, "locked"));
    const engine::Sprite* unlocked =
        engine::Sprite::Create(engine::Texture::Create(1, 1, 4, {255, 255, 0, 255}, "unlocked"));
    shop->crit_locked = {"", locked};
    shop->crit_unlocked = {"", unlocked};
    // Levels 20 and 21 are the two sides of the boundary: 20 still shows the locked sprite and 21
    // the unlocked one.
    for (const auto& [level, sprite] : {std::pair{20, locked}, std::pair{21, unlocked}}) {
        StaticData::PlayerLevel = level;
        shop->Show();
        EXPECT_EQ(Get<engine::Image>("Canvas/Shop/Crit")->sprite.get(), sprite) << level;
    }
}

}  // namespace
