/*
 * Checks the inventory from the item list up to the on-screen grid, against a small JSON scene
 * whose whale, catalogue, twelve cells and info panel are wired as components. A test hands its
 * starting list to the fixture, which wipes saved progress, loads the scene, subscribes two
 * counters to the inventory's events and draws the grid. Tests then act through the inventory's
 * own methods or through simulated presses, and compare the list, the cells, the whale's numbers
 * and the counters. The grid is a separate picture of the list: a change to the list reaches the
 * cells when something redraws them, so several tests look at both sides. The counters are globals
 * zeroed before a test, not before a load, so they add up across the loads of one test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/StaticData.h"
#include "core/save/InventoryFile.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "game/MainConroller.h"
#include "items/InventoryCell.h"
#include "items/InventoryController.h"
#include "items/ItemInfoPanel.h"
#include "items/ResourceManager.h"
#include "items/UpgradeBox.h"
#include "player/PlayerController.h"
#include "player/PlayerModifications.h"
#include "player/PlayerStats.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/UiTestHelpers.h"
#include "ui/InGamePopup.h"

namespace {

using pelagic::InventoryCell;
using pelagic::InventoryController;
using pelagic::Item;
using pelagic::ItemInfoPanel;
using pelagic::ItemType;
using pelagic::PlayerController;
using pelagic::ResourceManager;
using pelagic::ResType;
using pelagic::StaticData;
using pelagic::StatType;

// Catalogue of the fixture: a resource, a food worth 15, a quest item and four artifacts.
constexpr const char* kCatalogue = R"([
  {"resType": "TEST", "idKey": "sand", "itemType": "RESOURCE", "name": "Sand",
   "description": "Grains"},
  {"resType": "TEST2", "idKey": "kelp", "itemType": "FOOD", "param": 15, "name": "Kelp",
   "description": "Green"},
  {"resType": "TEST2", "idKey": "shadow", "itemType": "QUEST", "name": "Shadowed"},
  {"resType": "QuestRope", "idKey": "rope", "itemType": "QUEST", "name": "Rope"},
  {"resType": "AttackLevel1", "idKey": "tooth", "itemType": "ARTIFACT", "name": "Tooth"},
  {"resType": "HungerDamageLevel1", "idKey": "belly", "itemType": "ARTIFACT", "name": "Belly"},
  {"resType": "EnergyRefillLevel1", "idKey": "gill1", "itemType": "ARTIFACT", "name": "Gill"},
  {"resType": "EnergyRefillLevel2", "idKey": "gill2", "itemType": "ARTIFACT", "name": "Gill+"},
  {"resType": "SaveEnergyDashLevel1", "idKey": "fin", "itemType": "ARTIFACT", "name": "Fin"}])";

// Builds one grid cell as JSON. The raw string is closed and reopened around the computed values.
// Cells stand 120 apart from x = -660, so cell 0 is at -660 and cell 11 at -660 + 1320 = 660,
// which centres the row. The child names Image, Text and NumImg/Count are the paths the tests look
// up, so renaming one here breaks those lookups.
std::string Cell(int i) {
    const std::string n = std::to_string(i);
    return R"({"name": "Cell)" + n + R"(", "components": [
        {"type": "RectTransform", "anchoredPosition": [)" +
           std::to_string(-660 + 120 * i) + R"(, 0]},
        {"type": "Image"}, {"type": "Button"}, {"type": "InventoryCell"}], "children": [
        {"name": "Image", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "NumImg", "components": [{"type": "RectTransform"}, {"type": "Image",
         "raycastTarget": false}], "children": [
          {"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";
}

// Lists the cells in index order, because the position in this list is what ties inventory entry i
// to Cell i. The loop bound has to match the twelve cells that Scene creates.
std::string CellRefs() {
    std::string refs;
    for (int i = 0; i < 12; ++i) {
        // The comma goes before an element, not after it, so the list has no trailing comma.
        if (i > 0)
            refs += ",";
        refs +=
            R"({"ref": "Canvas/Inventory/Cell)" + std::to_string(i) + R"(", "component": "Image"})";
    }
    return refs;
}

// The click handler is bound by method name to the ItemInfoPanel on Canvas/Info, so `method` must
// be spelled exactly as that component exposes it. The three callers share y = -300 and differ in
// x (-300, 0 and 300) to keep the buttons from covering one another.
std::string Button(const std::string& name, const std::string& method, int x) {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "anchoredPosition": [)" +
           std::to_string(x) + R"(, -300]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": {"ref": "Canvas/Info",
         "component": "ItemInfoPanel"}, "method": ")" +
           method + R"("}]}]})";
}

// The game scene's inventory corner: controller, catalogue, whale, twelve cells, the info
// panel and the shop. `items` is the inventory's list as the scene sets it.
std::string Scene(const std::string& items) {
    // The cells are joined first, because the scene text below is one expression that can only
    // splice finished strings.
    std::string cells;
    for (int i = 0; i < 12; ++i) {
        if (i > 0)
            cells += ",";
        cells += Cell(i);
    }
    // The whale's numbers are the baselines for the artifact tests: damage 5, out-of-food damage
    // 5, refill time 0.5, dash price 15. The consume times are 1000 while the longest hold is 1.2
    // s, so that hunger and health can be compared exactly after a press. Info starts inactive,
    // and a press on a cell is what opens it.
    return R"({"objects": [
      {"name": "Game", "components": [{"type": "MainConroller",
         "pull": {"ref": "Pull", "component": "MonoPull"},
         "player": {"ref": "Whale", "component": "PlayerController"},
         "inventoryController": {"ref": "Inventory", "component": "InventoryController"}}]},
      {"name": "Pull", "components": [{"type": "MonoPull"}], "children": [
        {"name": "Popup", "children": [
          {"name": "Template", "active": false, "components": [{"type": "TextMesh"},
            {"type": "InGamePopup", "text": {"ref": "Pull/Popup/Template",
             "component": "TextMesh"}, "TTL": 2, "speed": 0}]},
          {"name": "Floating", "active": false, "components": [{"type": "TextMesh"},
            {"type": "InGamePopup", "text": {"ref": "Pull/Popup/Floating",
             "component": "TextMesh"}, "TTL": 2, "speed": 0}]}]}]},
      {"name": "Catalogue", "components": [{"type": "ResourceManager", "resources": )" +
           std::string(kCatalogue) + R"(}]},
      {"name": "Inventory", "components": [{"type": "InventoryController",
         "playerItems": )" +
           items + R"(, "itemsGUI": [)" + CellRefs() + R"(],
         "itemPanel": {"ref": "Canvas/Info", "component": "ItemInfoPanel"}}]},
      {"name": "Whale", "transform": {"position": [0, -10, 0]}, "components": [
        {"type": "PlayerController", "damage": 5, "out_of_food_damage": 5,
         "energy_refill_time": 0.5, "dash_energy_price": 15, "hunger_consume_time": 1000,
         "water_consume_time": 1000, "normal_energy_consume_time": 1000},
        {"type": "PlayerModifications"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Inventory", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
         "anchorMax": [1, 1], "sizeDelta": [0, 0]}], "children": [)" +
           cells + R"(]},
        {"name": "Info", "active": false, "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "ItemInfoPanel", "inventoryPanel": {"ref": "Canvas/Inventory"},
           "itemCell": {"ref": "Canvas/Info/Cell", "component": "Image"},
           "itemIcon": {"ref": "Canvas/Info/Icon", "component": "Image"},
           "itemTitle": {"ref": "Canvas/Info/Title", "component": "Text"},
           "itemAmount": {"ref": "Canvas/Info/Amount", "component": "Text"},
           "itemDescription": {"ref": "Canvas/Info/Description", "component": "Text"},
           "useButton": {"ref": "Canvas/Info/Use", "component": "Button"},
           "dropButton": {"ref": "Canvas/Info/Drop", "component": "Button"}}], "children": [
          {"name": "Cell", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
          {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
          {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "Amount", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "Description", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          )" +
           Button("Use", "UseCurentItem", -300) + "," + Button("Drop", "RemoveCurentItem", 0) +
           "," + Button("Close", "CloseItemInfoPanel", 300) + R"(]}]}]})";
}

// These live at namespace scope because the delegates below are built from plain functions, which
// carry no state of their own.
int g_modified = 0;
int g_removed = 0;
void OnModified() {
    ++g_modified;
}
void OnRemoved() {
    ++g_removed;
}

// Fixture that loads the scene on demand, since a test chooses its own starting list and some load
// more than once. Pointers fetched after one load belong to that load, so tests fetch the
// inventory, whale and stats again after the next.
class InventoryTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Globals outlive a test, so without this reset a test would start from the counts the one
        // before it left behind.
        g_modified = 0;
        g_removed = 0;
    }
    // Loads the scene with `items`, lets every component start and opens the inventory grid.
    // A fresh start forgets the progress a previous load saved, so the scene's list is used.
    InventoryController* Load(const std::string& items, bool fresh = true) {
        // Progress is kept in two places, the key-value store and the inventory file, and both are
        // cleared. Left alone, either could supply a list other than the one in the scene. Passing
        // false keeps both, which is how the save test checks reading back.
        if (fresh) {
            engine::KeyValueStore::Default().DeleteAll();
            std::filesystem::remove(pelagic::InventoryFile::DefaultPath());
        }
        LoadScene(Scene(items));
        // The components start during this step. The subscriptions come after it, so that whatever
        // starting up raises, such as taking side-quest items, does not count towards the test's
        // numbers.
        Step();
        InventoryController* inventory = Get<InventoryController>("Inventory");
        EXPECT_EQ(InventoryController::Instance.get(), inventory) << "registered at wake-up";
        inventory->PlayerItemsHasBeenModified.Subscribe(
            engine::Delegate<>::Function<&OnModified>());
        inventory->ItemRemoved.Subscribe(engine::Delegate<>::Function<&OnRemoved>());
        // Draws the cells from the list. Later changes through AddItem or RemovePlayerItem do not
        // redraw by themselves, so a test that inspects cells calls this again or goes through the
        // panel or a hold.
        inventory->InitInventory();
        return inventory;
    }
    // Copies the list into plain pairs, so that a comparison is by value and also checks the order
    // of the entries, not just their presence.
    std::vector<std::pair<ResType, int>> Entries(InventoryController* inventory) {
        std::vector<std::pair<ResType, int>> out;
        for (const pelagic::ItemRef& item : inventory->GetPlayerItems())
            out.emplace_back(item->resType, item->amount);
        return out;
    }
    InventoryCell* CellAt(int i) {
        return Get<InventoryCell>("Canvas/Inventory/Cell" + std::to_string(i));
    }
    std::string CellPath(int i) { return "Canvas/Inventory/Cell" + std::to_string(i); }
    // Holds the pointer down on cell `i` for `seconds`, then lets go.
    void Hold(int i, float seconds) {
        // The point is worked out once, before the press. A press can hide the grid by opening the
        // panel, and the release still has to land on the same spot.
        const engine::Vector2 at = engine::testing::ScreenCenter(CellPath(i));
        engine::testing::PointerDown(at);
        StepSeconds(seconds);
        engine::testing::PointerUp(at);
        // One more frame lets the release take effect before the caller looks at the result.
        Step();
    }
    bool InfoOpen() { return Find("Canvas/Info")->activeSelf(); }
    PlayerController* Whale() { return Get<PlayerController>("Whale"); }
};

using Entry = std::pair<ResType, int>;

// Covers the three ways of adding: by kind and amount, by item pointer, and null. Two held plus
// three added gives 5 in the same entry without an event, while QuestRope needs a new entry and
// raises one.
TEST_F(InventoryTest, AddingMoreOfAHeldKindRaisesNothingWhileANewKindRaisesOnce) {
    InventoryController* inventory = Load(R"([{"resType": "TEST", "amount": 2}])");
    inventory->AddItem(ResType::TEST, 3);
    EXPECT_EQ(g_modified, 0);
    // The amount comes first in this initialiser and the kind second.
    const Item given{4, ResType::QuestRope};
    inventory->AddItem(&given);
    EXPECT_EQ(g_modified, 1);
    inventory->AddItem(nullptr);
    EXPECT_EQ(g_modified, 1) << "null is ignored";
    EXPECT_EQ(Entries(inventory),
              (std::vector<Entry>{{ResType::TEST, 5}, {ResType::QuestRope, 4}}));
    EXPECT_NE(inventory->GetPlayerItem(1), &given) << "a copy is appended";
    // The list has two entries, so index 2 is one past the end and -1 one before the start. Both
    // answer null instead of failing.
    EXPECT_EQ(inventory->GetPlayerItem(2), nullptr);
    EXPECT_EQ(inventory->GetPlayerItem(-1), nullptr);
    // This query takes the kind as a name, while ItemInInventory below takes the enum value.
    EXPECT_TRUE(inventory->PlayerHaveItem("QuestRope"));
    EXPECT_FALSE(inventory->PlayerHaveItem("QuestLocket"));
    EXPECT_TRUE(inventory->ItemInInventory(ResType::TEST));
}

// RemovePlayerItem takes away one unit by index. Entry 0 holds one unit, so it drops out and the
// others move down: QuestRope from 1 to 0 and TEST2 from 2 to 1. Any index remembered from before
// the removal is then stale.
TEST_F(InventoryTest, RemovingTheLastUnitOfTheFirstEntryShiftsTheOthersAndEmptiesTheLastCell) {
    InventoryController* inventory = Load(R"([{"resType": "TEST", "amount": 1},
        {"resType": "QuestRope", "amount": 2}, {"resType": "TEST2", "amount": 3}])");
    // Confirms the starting picture, so that the same check after the removal shows an undrawn
    // cell and not one that was wrong from the start.
    ASSERT_EQ(CellAt(2)->resType, ResType::TEST2);
    inventory->RemovePlayerItem(0);
    EXPECT_EQ(g_modified, 1);
    EXPECT_EQ(Entries(inventory),
              (std::vector<Entry>{{ResType::QuestRope, 2}, {ResType::TEST2, 3}}));
    EXPECT_EQ(CellAt(2)->resType, ResType::TEST2) << "no redraw by this route";
    // The explicit redraw brings the cells in line: two entries fill cells 0 and 1, and cell 2
    // goes back to NONE with its icon and count hidden.
    inventory->InitInventory();
    EXPECT_EQ(CellAt(0)->resType, ResType::QuestRope);
    EXPECT_EQ(CellAt(1)->itemInventoryIndex, 1);
    EXPECT_EQ(CellAt(2)->resType, ResType::NONE);
    EXPECT_FALSE(Find(CellPath(2) + "/Image")->activeSelf());
    EXPECT_FALSE(Find(CellPath(2) + "/NumImg")->activeSelf());
    // Cell 1 now shows what was entry 2, so both labels must have moved with it: the amount 3 and
    // the catalogue name of TEST2.
    EXPECT_EQ(Get<engine::Text>(CellPath(1) + "/NumImg/Count")->text, "3");
    EXPECT_EQ(Get<engine::Text>(CellPath(1) + "/Text")->text, "Kelp");

    // The emptied cell ignores taps and holds.
    Hold(2, 0.2f);
    EXPECT_FALSE(InfoOpen());
    // On a filled cell 0.2 s would open the panel and 1.2 s would try to use the item. Here
    // neither may touch the two entries left.
    Hold(2, 1.2f);
    EXPECT_EQ(Entries(inventory).size(), 2u);

    // QuestRope had 2 units, so this leaves 1 and the entry stays in the list, yet the event is
    // still raised.
    inventory->RemovePlayerItem(0);
    EXPECT_EQ(g_modified, 2) << "raised also when the entry stays";
    inventory->RemovePlayerItemOfType(ResType::QuestLocket);
    EXPECT_EQ(g_modified, 2) << "a kind not held raises nothing";
    // Index 7 is past the end of the list. Nothing is removed and no event is raised, so the count
    // stays at 2.
    inventory->RemovePlayerItem(7);
    EXPECT_EQ(g_modified, 2);
}

// Brackets the one-second limit with 0.9 s and 1.2 s. The short press opens the panel and spends
// nothing. The long one eats a unit, 3 to 2, and must not open the panel as well when the pointer
// is let go.
TEST_F(InventoryTest, AShortPressOpensThePanelAndAOneSecondHoldUsesFoodOnce) {
    struct Case {
        float hold;
        bool opens;
        int left;
    };
    // Both cases start from three units because Load rebuilds the scene. g_modified is not reset
    // between them, so its zero covers both passes together.
    for (const Case c : {Case{0.9f, true, 3}, Case{1.2f, false, 2}}) {
        SCOPED_TRACE(c.hold);
        InventoryController* inventory = Load(R"([{"resType": "TEST2", "amount": 3}])");
        pelagic::PlayerStats* stats = Whale()->Stats();
        ASSERT_NE(stats, nullptr);
        // Set after the load, since the whale is a new one each time. Kelp has param 15 and feeds
        // both stats: hunger 50 + 15 = 65 and health 40 + 15 = 55.
        stats->SetCurrentValue(StatType::hunger, 50);
        stats->SetCurrentValue(StatType::health, 40);
        Hold(0, c.hold);
        EXPECT_EQ(InfoOpen(), c.opens);
        EXPECT_EQ(inventory->GetPlayerItem(0)->amount, c.left);
        EXPECT_EQ(stats->GetCurrentValue(StatType::hunger), c.opens ? 50 : 65);
        EXPECT_EQ(stats->GetCurrentValue(StatType::health), c.opens ? 40 : 55);
        EXPECT_EQ(g_modified, 0) << "eating from the inventory raises no change";
        if (!c.opens) {
            // The amount in the list and the number on the cell are separate, so the label is
            // checked too: eating by a hold redraws the grid without a call from the test.
            EXPECT_EQ(Get<engine::Text>(CellPath(0) + "/NumImg/Count")->text, "2")
                << "the grid was redrawn";
            auto* popup = Get<pelagic::InGamePopup>("Pull/Popup/Floating");
            EXPECT_TRUE(popup->gameObject()->activeSelf());
            // The text is built from the catalogue: the record's name, then its param as the gain.
            EXPECT_EQ(popup->text->text, "Kelp \n Food +15");
        }
    }
}

// One entry each of a resource, a quest item, an artifact and a kind with no catalogue record. A
// hold past the limit neither spends them nor falls back to opening the panel.
TEST_F(InventoryTest, AHoldOnWhatIsNotFoodKeepsItsCount) {
    InventoryController* inventory = Load(R"([{"resType": "TEST", "amount": 2},
        {"resType": "QuestRope", "amount": 1}, {"resType": "AttackLevel1", "amount": 1},
        {"resType": "TEST3", "amount": 1}])");
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Hold(i, 1.2f);
        EXPECT_FALSE(InfoOpen());
    }
    EXPECT_EQ(Entries(inventory), (std::vector<Entry>{{ResType::TEST, 2},
                                                      {ResType::QuestRope, 1},
                                                      {ResType::AttackLevel1, 1},
                                                      {ResType::TEST3, 1}}));
}

// Checks the panel's two buttons by category: resources and food allow both, a quest item neither,
// and an artifact can be dropped but not used. A kind without a record behaves as a resource.
TEST_F(InventoryTest, TheInfoPanelOffersWhatTheCategoryAllows) {
    struct Case {
        const char* kind;
        bool use;
        bool drop;
        const char* title;
    };
    const Case cases[] = {
        {"TEST", true, true, "Sand"},
        {"TEST2", true, true, "Kelp"},  // the first record of a kind answers
        {"QuestRope", false, false, "Rope"},
        {"AttackLevel1", false, true, "Tooth"},
        {"TEST3", true, true, ""},  // no record: a plain resource with no name
    };
    // A one-pixel sprite is enough, as the test compares the pointer and not the picture.
    const engine::Sprite* artifact_bg =
        engine::Sprite::Create(engine::Texture::Create(1, 1, 4, {255, 0, 0, 255}, "artifact"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        InventoryController* inventory =
            Load(R"([{"resType": ")" + std::string(c.kind) + R"(", "amount": 7}])");
        // Assigned after the load because the controller is a new one in each pass, and before the
        // press because opening the panel is what picks the background.
        inventory->artefactBGInventorySlot = {"", artifact_bg};
        Hold(0, 0.1f);
        ASSERT_TRUE(InfoOpen());
        EXPECT_FALSE(Find("Canvas/Inventory")->activeSelf());
        EXPECT_EQ(Get<engine::Button>("Canvas/Info/Use")->interactable, c.use);
        EXPECT_EQ(Get<engine::Button>("Canvas/Info/Drop")->interactable, c.drop);
        EXPECT_EQ(Get<engine::Text>("Canvas/Info/Title")->text, c.title);
        EXPECT_EQ(Get<engine::Text>("Canvas/Info/Amount")->text, "7");
        // The scene sets no background for ordinary items, so null is expected for the others.
        // That shows the artifact background is not carried over to them.
        EXPECT_EQ(Get<engine::Image>("Canvas/Info/Cell")->sprite.get(),
                  std::string(c.kind) == "AttackLevel1" ? artifact_bg : nullptr);
        // Closing has to bring the grid back as well as hide the panel, because opening the panel
        // switched the grid off.
        ASSERT_TRUE(engine::testing::Tap("Canvas/Info/Close"));
        EXPECT_FALSE(InfoOpen());
        EXPECT_TRUE(Find("Canvas/Inventory")->activeSelf());
    }
}

// AttackLevel1 lifts the whale's damage from 5 to 6 while it is held. Dropping the one unit
// empties the list, raises both events once, and must put the damage back to 5 in the same go.
TEST_F(InventoryTest, DroppingAnArtifactFromThePanelWithdrawsItsEffect) {
    InventoryController* inventory = Load(R"([{"resType": "AttackLevel1", "amount": 1}])");
    EXPECT_EQ(Whale()->damage, 6) << "a bite of 5 with the artifact";
    Hold(0, 0.1f);
    ASSERT_TRUE(InfoOpen());
    ASSERT_TRUE(engine::testing::Tap("Canvas/Info/Drop"));
    EXPECT_EQ(g_modified, 1);
    EXPECT_EQ(g_removed, 1);
    EXPECT_TRUE(inventory->GetPlayerItems().empty());
    EXPECT_EQ(Whale()->damage, 5);
    EXPECT_FALSE(InfoOpen());
    EXPECT_EQ(CellAt(0)->resType, ResType::NONE) << "closing redraws the grid";
}

// Eating the last unit removes the entry, and the panel closes and redraws the grid because there
// is nothing left for it to show. Unlike a drop, this raises no change event, so a listener cannot
// rely on the event to learn of it.
TEST_F(InventoryTest, UsingFoodFromThePanelEatsOneUnit) {
    InventoryController* inventory = Load(R"([{"resType": "TEST2", "amount": 1}])");
    Hold(0, 0.1f);
    ASSERT_TRUE(engine::testing::Tap("Canvas/Info/Use"));
    EXPECT_TRUE(inventory->GetPlayerItems().empty());
    EXPECT_EQ(g_modified, 0);
    EXPECT_FALSE(InfoOpen());
    EXPECT_EQ(CellAt(0)->resType, ResType::NONE);
}

// The limit is on kinds, not units, and equals the number of cells. HasRoomFor is advice to the
// caller: AddItem itself does not enforce it.
TEST_F(InventoryTest, TwelveKindsLeaveRoomOnlyForMoreOfAHeldKind) {
    InventoryController* inventory = Load("[]");
    for (int kind = 1; kind <= 12; ++kind) {
        // Asked before the add, so the last round runs with eleven kinds held and still has room
        // for the twelfth.
        EXPECT_TRUE(inventory->HasRoomFor(static_cast<ResType>(kind)));
        inventory->AddItem(static_cast<ResType>(kind), 1);
    }
    EXPECT_FALSE(inventory->HasRoomFor(ResType::QuestRope));
    EXPECT_TRUE(inventory->HasRoomFor(ResType::TEST3));
    // A dialog adds past the rule; the thirteenth kind is kept but has no cell.
    inventory->AddItem(ResType::QuestLocket, 1);
    inventory->InitInventory();
    EXPECT_EQ(inventory->GetPlayerItems().Count(), 13);
    // The last cell keeps the twelfth kind, so the redraw stops at the cells it has and does not
    // run past them for entry 13.
    EXPECT_EQ(CellAt(11)->resType, static_cast<ResType>(12));
}

// Artifacts scale the whale's values by factors, and whole-number values are rounded with halves
// going to the even neighbour, which is why 4.5 goes down and 13.5 goes up. The food and the quest
// item stand between artifacts to show that they are passed over without ending the walk.
TEST_F(InventoryTest, ArtifactsApplyOnceEachInInventoryOrderWithHalvesToEven) {
    InventoryController* inventory = Load(R"([{"resType": "HungerDamageLevel1", "amount": 3},
        {"resType": "EnergyRefillLevel1", "amount": 1}, {"resType": "TEST2", "amount": 1},
        {"resType": "EnergyRefillLevel2", "amount": 1}, {"resType": "QuestRope", "amount": 1},
        {"resType": "SaveEnergyDashLevel1", "amount": 1}])");
    PlayerController* whale = Whale();
    EXPECT_EQ(whale->out_of_food_damage, 4) << "5 x 0.9 = 4.5 goes to 4, whatever the amount";
    // The two refill artifacts multiply together: 0.5 x 0.95 x 0.9 = 0.4275.
    EXPECT_FLOAT_EQ(whale->energy_refill_time, 0.5f * 0.95f * 0.9f);
    EXPECT_EQ(whale->dash_energy_price, 14) << "15 x 0.9 = 13.5 goes to 14";
    EXPECT_EQ(whale->damage, 5) << "food and quest items change nothing";
    // Replacing the list with an empty one must restore the exact starting values. They cannot be
    // had by dividing back: 4 / 0.9 is about 4.44, which rounds to 4 and not to 5.
    inventory->SetPlayerItems(pelagic::ItemList());
    EXPECT_EQ(whale->out_of_food_damage, 5) << "the scene's values come back";
    EXPECT_FLOAT_EQ(whale->energy_refill_time, 0.5f);
    EXPECT_EQ(whale->dash_energy_price, 15);
}

// With a record, a lookup answers from the first match in catalogue order. Without one, the
// lookups that return pointers give null, so callers have to test before they dereference, while
// the item type and param fall back to plain values.
TEST_F(InventoryTest, CatalogueLookupsAnswerFromTheFirstRecordOrWithTheirNoRecordValue) {
    Load("[]");
    const ResourceManager* catalogue = ResourceManager::Instance.get();
    ASSERT_EQ(catalogue, Get<ResourceManager>("Catalogue"));
    // TEST2 has two records: the food comes first.
    EXPECT_EQ(*catalogue->GetResourceName(ResType::TEST2), "Kelp");
    EXPECT_EQ(*catalogue->GetResourceInfo(ResType::TEST2), "Green");
    EXPECT_EQ(*catalogue->GetResourceIdKey(ResType::TEST2), "kelp");
    EXPECT_EQ(catalogue->GetResourceItemType(ResType::TEST2), ItemType::FOOD);
    EXPECT_EQ(catalogue->GetResourceParam(ResType::TEST2), 15);
    // Three ways to have no record: a real kind left out of the catalogue, NONE, and a number cast
    // to the enum that names no kind here.
    for (ResType none : {ResType::TEST3, ResType::NONE, static_cast<ResType>(99)}) {
        EXPECT_EQ(catalogue->GetResourceItem(none), nullptr);
        EXPECT_EQ(catalogue->GetResourceName(none), nullptr);
        EXPECT_EQ(catalogue->GetResourceInfo(none), nullptr);
        EXPECT_EQ(catalogue->GetResourceIdKey(none), nullptr);
        EXPECT_EQ(catalogue->GetResourceIcon(none), nullptr);
        EXPECT_EQ(catalogue->GetResourceItemType(none), ItemType::RESOURCE);
        EXPECT_EQ(catalogue->GetResourceParam(none), 0);
    }
}

// The older store format keeps one integer per catalogue idKey. Loading replaces the list rather
// than merging, so the nine TEST3 units from the scene are gone afterwards.
TEST_F(InventoryTest, LoadInventoryRebuildsTheListFromOneKeyPerRecord) {
    InventoryController* inventory = Load(R"([{"resType": "TEST3", "amount": 9}])");
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    // Written after Load, which clears the store. Rope holds 2 and becomes an entry, while the
    // zero and the negative amount give no entry at all.
    store.SetInt("rope", 2);
    store.SetInt("sand", 0);
    store.SetInt("tooth", -1);
    inventory->LoadInventory();
    EXPECT_EQ(Entries(inventory), (std::vector<Entry>{{ResType::QuestRope, 2}}));
    EXPECT_TRUE(LogContains("Loading playerItems..."));
}

// Runs a full round: start, change, save, read the file, start again. The start takes one unit of
// each side-quest kind, so the pearls go from 2 to 1 and the single skeleton drops out of the
// list.
TEST_F(InventoryTest, TheStartTakesOneOfEachSideQuestItemAndTheSaveReadsBack) {
    // A fresh start writes the scene's list; the side-quest units go first.
    InventoryController* inventory = Load(R"([{"resType": "SideQuestPearl", "amount": 2},
        {"resType": "SideQuestSkeleton", "amount": 1}, {"resType": "TEST", "amount": 4}])");
    EXPECT_EQ(Entries(inventory),
              (std::vector<Entry>{{ResType::SideQuestPearl, 1}, {ResType::TEST, 4}}));
    // The rope is appended, TEST grows from 4 to 5, and the last pearl at index 0 goes. That
    // leaves TEST 5 and then QuestRope 1, which is what the file must hold.
    inventory->AddItem(ResType::QuestRope, 1);
    inventory->AddItem(ResType::TEST, 1);
    inventory->RemovePlayerItem(0);
    StaticData::Save();

    const auto loaded = pelagic::InventoryFile::Load(pelagic::InventoryFile::DefaultPath());
    ASSERT_EQ(loaded.status, pelagic::InventoryFile::LoadResult::Status::Loaded) << loaded.problem;
    const pelagic::ItemList& saved = inventory->GetPlayerItems();
    EXPECT_EQ(loaded.list.Count(), saved.Count());
    // Capacity and version are saved along with the entries, so the list that is read back matches
    // in its internal state too.
    EXPECT_EQ(loaded.list.Capacity(), saved.Capacity());
    EXPECT_EQ(loaded.list.version(), saved.version());
    for (int i = 0; i < saved.Count(); ++i) {
        EXPECT_EQ(loaded.list[i]->resType, saved[i]->resType);
        EXPECT_EQ(loaded.list[i]->amount, saved[i]->amount);
    }

    // The next start hands the saved list to the inventory.
    Load(R"([{"resType": "TEST3", "amount": 9}])", false);
    // Read through Instance, since the inventory pointer above came from the earlier load. The
    // scene offers nine TEST3 this time and they must not appear.
    EXPECT_EQ(Entries(InventoryController::Instance.get()),
              (std::vector<Entry>{{ResType::TEST, 5}, {ResType::QuestRope, 1}}));
}

}  // namespace
