/*
 * Checks the item screens in the real game scene, from the item catalogue to the bag and the shop.
 * The fixture opens a saved game with 500 gold and runs one frame, and the tests then tap buttons
 * by their scene paths as a player would. Taps depend on each other: a panel has to be open before
 * its cells or buttons can be tapped.
 */
#include <gtest/gtest.h>

#include "core/StaticData.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "items/InventoryCell.h"
#include "items/InventoryController.h"
#include "items/ResourceManager.h"
#include "player/PlayerController.h"
#include "tests/gamekit/GameSceneTest.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace {

using pelagic::InventoryController;
using pelagic::ItemType;
using pelagic::ResType;

class GameSceneItemsTest : public pelagic::testing::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartGameScene(500));
        Step(1, 0.02f);
    }
};

TEST_F(GameSceneItemsTest, TheCatalogueNamesEveryKindAndArtifactsAreArtifacts) {
    const pelagic::ResourceManager* catalogue = pelagic::ResourceManager::Instance.get();
    ASSERT_NE(catalogue, nullptr);
    // Kind 0 is left out; the catalogue must have an entry with a name for each kind from 1 up.
    for (int32_t kind = 1; kind < pelagic::kResTypeCount; ++kind) {
        SCOPED_TRACE(kind);
        const auto type = static_cast<ResType>(kind);
        ASSERT_NE(catalogue->GetResourceItem(type), nullptr);
        EXPECT_FALSE(catalogue->GetResourceName(type)->empty());
        // The artifacts are one unbroken run of enum values, 4 to 18 with both ends included, so 3
        // and 19 are not artifacts. Inserting or moving a kind in ResType shifts this range.
        const bool artifact = kind >= 4 && kind <= 18;
        EXPECT_EQ(catalogue->GetResourceItemType(type) == ItemType::ARTIFACT, artifact);
    }
}

TEST_F(GameSceneItemsTest, TheBagOpensTheGridAndTheShopShowsItsPrices) {
    InventoryController* inventory = InventoryController::Instance.get();
    ASSERT_NE(inventory, nullptr) << "registered by the game scene controller";
    ASSERT_EQ(inventory->itemsGUI.size(), 12u);
    // Added through the controller before the bag opens, so the first cell shows whether opening
    // the panel fills the grid from the carried items.
    inventory->AddItem(ResType::TEST3, 2);
    ASSERT_TRUE(engine::testing::Tap("Items/BagButton", 0.02f));
    ASSERT_TRUE(Find("Items/InventoryPanel")->activeSelf());
    EXPECT_EQ(Find("Items/InventoryPanel/Cell0")->GetComponent<pelagic::InventoryCell>()->resType,
              ResType::TEST3);
    ASSERT_TRUE(engine::testing::Tap("Items/InventoryPanel/Cell0", 0.02f));
    EXPECT_TRUE(Find("Items/ItemInfo")->activeSelf());
    EXPECT_EQ(Find("Items/ItemInfo/Title")->GetComponent<engine::Text>()->text, "Dried fish");
    ASSERT_TRUE(engine::testing::Tap("Items/ItemInfo/Close", 0.02f));
    ASSERT_TRUE(engine::testing::Tap("Items/InventoryPanel/Close", 0.02f));
    EXPECT_FALSE(Find("Items/InventoryPanel")->activeSelf());

    ASSERT_TRUE(engine::testing::Tap("Items/ShopButton", 0.02f));
    ASSERT_TRUE(Find("Items/Shop")->activeSelf());
    EXPECT_EQ(Find("Items/Shop/Health/Price")->GetComponent<engine::Text>()->text, "200");
    // Buying takes the shown price from the saved 500 gold: 500 - 200 = 300. The purchase must
    // reach three places at once: the gold, the running player's maximum health, and the shop's
    // own gold label.
    ASSERT_TRUE(engine::testing::Tap("Items/Shop/Health/Buy", 0.02f));
    EXPECT_EQ(pelagic::StaticData::GoldCurrent, 300);
    EXPECT_EQ(
        pelagic::PlayerController::Instance()->Stats()->GetMaxValue(pelagic::StatType::health),
        120);
    EXPECT_EQ(Find("Items/Shop/Gold")->GetComponent<engine::Text>()->text, "300");
}

}  // namespace
