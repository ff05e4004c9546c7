// World pickups: coins, resource nodes and the ray harvest, the breakable crate, knockable
// objects that put themselves back, respawning pickups and the water barrel. A small sea with
// the game scene controller and a whale for the timing and edge cases; the real game scene for
// the content and the paths through the population and the take button.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/MonoPull.h"
#include "core/Sounder.h"
#include "core/StaticData.h"
#include "creatures/BotController.h"
#include "creatures/Coin.h"
#include "creatures/NPCBehaviour.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/BreakableObject.h"
#include "items/InventoryController.h"
#include "items/ItemBehavoiur.h"
#include "items/ItemInfo.h"
#include "items/ItemRegeneration.h"
#include "items/Res.h"
#include "items/ResourceManager.h"
#include "items/water_barrel.h"
#include "player/PlayerController.h"
#include "tests/gamekit/GameSceneTest.h"
#include "tests/testkit/GameTest.h"
#include "ui/InGamePopup.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using pelagic::Item;
using pelagic::ResType;
using pelagic::StaticData;

// Units of a kind in the inventory.
int32_t Held(ResType kind) {
    // Returns -1 when there is no inventory, so that a scene set up wrongly is not mistaken for
    // one that holds zero units.
    const pelagic::InventoryController* inventory = pelagic::InventoryController::Instance.get();
    if (inventory == nullptr)
        return -1;
    int32_t total = 0;
    const pelagic::ItemList& items = inventory->playerItems;
    // Adds up over the whole list instead of stopping at the first match, and skips empty
    // references.
    for (int32_t i = 0; i < items.Count(); ++i) {
        if (items[i] && items[i]->resType == kind)
            total += items[i]->amount;
    }
    return total;
}

// Gives false both for a silent clip and for a scene without a Sounder. A check that a sound is
// absent therefore means more next to one that has heard it, as in the crate test.
bool SoundPlaying(const std::string& clip) {
    const pelagic::Sounder* sounder = pelagic::Sounder::Instance.get();
    return sounder != nullptr && sounder->IsPlaying(clip);
}

// The texts of the floating popups that are showing.
std::vector<pelagic::InGamePopup*> ShowingPopups() {
    std::vector<pelagic::InGamePopup*> out;
    const pelagic::MonoPull* pool = pelagic::MonoPull::Instance.get();
    // Without a pool, or without a Popup category in it, the list is empty, and a test that
    // expects a popup then fails on the size instead of crashing.
    if (pool == nullptr || pool->Nodes("Popup") == nullptr)
        return out;
    for (const pelagic::PullNode& node : *pool->Nodes("Popup")) {
        GameObject* obj = node.obj.get();
        // The pool keeps its spare copies switched off, so being active is what tells a popup on
        // show from one waiting for use.
        if (obj != nullptr && obj->activeSelf())
            out.push_back(obj->GetComponent<pelagic::InGamePopup>());
    }
    return out;
}

// Listeners the tests hang on callbacks.
int eaten = 0;
// Remembers who was eaten, so a test can check the identity passed to the listener and not just
// the number of calls.
pelagic::Food* last_eaten = nullptr;
// A plain function with its results in globals, since the delegate is built from a function
// address. Tests zero the globals themselves before subscribing.
void CountEaten(pelagic::Food* food) {
    ++eaten;
    last_eaten = food;
}
int removal_requests = 0;
// The argument is not needed, because the test that uses this subscribes to a single creature.
void CountRemovalRequest(pelagic::NPCBehaviour*) {
    ++removal_requests;
}

// ---- A small sea ------------------------------------------------------------------------------

// The game scene controller, the sound player, a HUD gold counter, a pool with floating texts,
// a catalogue and an inventory, a kinematic whale (tag "Player") with a camera and a knocking
// volume, and a floor at -20. `extra` adds objects, each with a leading comma.
std::string SmallSea(const std::string& extra) {
    // The whale is kinematic and has no gravity, so it stays where a test puts it. The floor box
    // is 1 high and centred at -20.5, which puts its top at -20. The popup template has speed 0
    // and lives 2 s, so a popup can still be found where it appeared a few frames later. The
    // knocking volume is a trigger of radius 1.5 around the whale's own collider of radius 1.
    return R"({"objects": [
      {"name": "Game", "components": [{"type": "MainConroller",
        "player": {"ref": "Player", "component": "PlayerController"},
        "pull": {"ref": "Pull", "component": "MonoPull"},
        "gold": {"ref": "HUD/Gold", "component": "Text"},
        "inventoryController": {"ref": "Inventory", "component": "InventoryController"},
        "water": {"ref": "Water"}}]},
      {"name": "Sounder", "components": [{"type": "Sounder", "SourcesCount": 4}]},
      {"name": "Water", "layer": "Water"},
      {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Gold", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "0"}]}]},
      {"name": "Catalogue", "components": [{"type": "ResourceManager"}]},
      {"name": "Inventory", "components": [{"type": "InventoryController"}]},
      {"name": "Pull", "components": [{"type": "MonoPull"}], "children": [
        {"name": "Popup", "children": [{"name": "Template", "active": false, "components": [
          {"type": "TextMesh"},
          {"type": "InGamePopup", "text": {"ref": "Pull/Popup/Template", "component": "TextMesh"},
           "TTL": 2, "speed": 0}]}]}]},
      {"name": "Floor", "transform": {"position": [0, -20.5, 0]},
       "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
      {"name": "Player", "tag": "Player", "layer": "Player", "transform": {"position": [0, -10, 0]},
       "components": [
        {"type": "Rigidbody", "useGravity": false, "isKinematic": true},
        {"type": "SphereCollider", "radius": 1},
        {"type": "PlayerController", "camera": {"ref": "Player/Camera", "component": "Camera"}}],
       "children": [
        {"name": "Camera", "transform": {"position": [0, 3, -12]}, "components": [{"type": "Camera"}]},
        {"name": "Knock", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 1.5},
          {"type": "Destroyer", "playerRigidbody": {"ref": "Player", "component": "Rigidbody"}}]}]})" +
           extra + "]}";
}

// Fixture for the small sea. Tests pass in the objects they need and drive the whale by setting
// its position, so distances and contacts follow from the numbers in the scene.
class SmallSeaTest : public engine::testing::GameTest {
protected:
    void Load(const std::string& extra) {
        LoadScene(SmallSea(extra));
        // One frame so that the components have started before a test reads or moves anything.
        Step(1, 0.02f);
    }
    GameObject* Whale() const { return Find("Player"); }
    void MoveWhale(const Vector3& to) {
        // A jump, not a swim: whatever lies between the two points is not touched. The three
        // frames afterwards let contacts at the new place begin and those at the old place end.
        Whale()->transform()->SetPosition(to);
        Step(3, 0.02f);
    }
    // Game time in chunks, with the whale kept fed so it lives through long waits.
    void Wait(float seconds) {
        // Splits the time into chunks of at most 10 s and refills the whale before each of them. A
        // wait of 125 s, for instance, runs as twelve chunks of 10 and one of 5.
        for (float left = seconds; left > 0.0f; left -= 10.0f) {
            if (pelagic::PlayerController* whale = pelagic::PlayerController::Instance())
                whale->RefillStats();
            // The coarser step of 0.1 s keeps waits of several minutes short. Expected times
            // should therefore leave a margin around a check and not fall right on it.
            StepSeconds(std::min(left, 10.0f), 0.1f);
        }
    }
};

// ---- Coins ----------------------------------------------------------------------------------

constexpr const char* kLooseCoin = R"(,
  {"name": "Coin", "layer": "Item", "transform": {"position": [0, -10, 10]}, "components": [
    {"type": "SphereCollider", "isTrigger": true, "radius": 0.9},
    {"type": "Coin"}]},
  {"name": "Crab", "tag": "Animal", "layer": "Creature", "transform": {"position": [30, -10, 0]},
   "components": [{"type": "Rigidbody", "useGravity": false, "isKinematic": true},
                  {"type": "SphereCollider", "radius": 1}]})";

// Sends a crab and then the whale to the same spot, so the difference in pay comes from who is
// touching and not from where. The crab goes first, while the coin has not yet been collected by
// anyone.
TEST_F(SmallSeaTest, OnlyTheWhaleCollectsACoinAndItPaysExactlyTwentyWithAPlus20) {
    Load(kLooseCoin);
    struct Case {
        const char* toucher;
        int32_t gold_gained;
    };
    for (const Case& c : {Case{"Crab", 0}, Case{"Player", 20}}) {
        SCOPED_TRACE(c.toucher);
        // Gold is a static value that can carry over from before, so the test measures the gain
        // and not the total.
        const int32_t before = StaticData::GoldCurrent;
        // The coin is at z = 10 with radius 0.9 and both touchers have radius 1. At 8.5 the
        // centres are 1.5 apart, less than 1.9, so they overlap without sharing a centre.
        Find(c.toucher)->transform()->SetPosition(Vector3(0, -10, 8.5f));  // touching
        Step(3, 0.02f);
        EXPECT_EQ(StaticData::GoldCurrent, before + c.gold_gained);
        // Clears the spot again, so that the crab is out of the way when the whale's turn comes.
        Find(c.toucher)->transform()->SetPosition(Vector3(30, -10, 0));
        Step(3, 0.02f);
    }
    EXPECT_EQ(Get<engine::Text>("HUD/Gold")->text, std::to_string(StaticData::GoldCurrent));
    EXPECT_TRUE(SoundPlaying("get_coins"));
    const std::vector<pelagic::InGamePopup*> popups = ShowingPopups();
    // Exactly one popup, so the crab's touch showed none. About 0.12 s has passed since the
    // whale's touch, well inside the popup's 2 s life.
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->text->text, "+20");
    EXPECT_EQ(popups[0]->color, engine::Color::yellow);
    // Shown where the whale was when it touched the coin, not where the coin is.
    EXPECT_LT((popups[0]->transform()->position() - Vector3(0, -10, 8.5f)).magnitude(), 0.3f);
}

// This coin was put in the scene directly and no population looks after it, so collecting it does
// not take it away. Each fresh touch pays again and calls the food listeners again.
TEST_F(SmallSeaTest, ACoinNobodyPlacedPaysEveryTimeAndTellsFoodListeners) {
    Load(kLooseCoin);
    pelagic::Coin* coin = Get<pelagic::Coin>("Coin");
    EXPECT_EQ(coin->interractale_type(), pelagic::InterractableType::Coin);
    eaten = 0;
    last_eaten = nullptr;
    // The subscription goes through the base type, as code that handles food in general would make
    // it. The coin must then report itself under that type.
    pelagic::Food& as_food = *coin;
    as_food.OnEat.Subscribe(engine::Delegate<pelagic::Food*>::Function<&CountEaten>());

    const int32_t before = StaticData::GoldCurrent;
    // Coming back is what counts as a new touch, so each pass ends 10 units away. Two passes at 20
    // give the 40 expected below.
    for (int pass = 0; pass < 2; ++pass) {
        MoveWhale(Vector3(0, -10, 10));
        MoveWhale(Vector3(0, -10, 0));
    }
    EXPECT_EQ(StaticData::GoldCurrent, before + 40) << "outside the population a coin stays";
    EXPECT_EQ(eaten, 2);
    EXPECT_EQ(last_eaten, static_cast<pelagic::Food*>(coin));
    EXPECT_TRUE(Find("Coin")->activeSelf());
}

// Puts the whale off to one side so that the coin has to turn to face the camera. The whale stays
// far enough away not to collect it.
TEST_F(SmallSeaTest, ACoinTurnsToFaceTheWhalesCamera) {
    Load(kLooseCoin);
    MoveWhale(Vector3(20, -10, -5));
    Step(2, 0.02f);
    // Positions are read after the frames have run, so the check uses the camera's real place and
    // does not assume its offset from the whale.
    const Vector3 coin = Find("Coin")->transform()->position();
    const Vector3 cam = Find("Player/Camera")->transform()->position();
    const Vector3 facing = Find("Coin")->transform()->forward();
    // A dot product above 0.99 between unit vectors allows an angle of about 8 degrees.
    EXPECT_GT(Vector3::Dot(facing, (cam - coin).normalized()), 0.99f);
}

// ---- Resource nodes and the ray harvest -------------------------------------------------------

// A resource node in lane `lane` (x = 20 x lane), `units` ahead of where the whale will look
// from (the whale looks along +z).
std::string NodeInLane(int lane, float units, const std::string& fields,
                       const std::string& tag = "Res", bool trigger = false) {
    // `fields` is spliced into the Res component after a comma, so it must hold at least one JSON
    // member and have no comma at either end. The text begins with a comma of its own, as SmallSea
    // expects of extra objects. With lanes 20 apart and nodes of radius 0.8, a ray down one lane
    // cannot reach the node of another.
    return R"(,
  {"name": "Node)" +
           std::to_string(lane) + R"(", "tag": ")" + tag +
           R"(", "layer": "Interactable", "transform": {"position": [)" +
           std::to_string(20 * lane) + ", -10, " + std::to_string(units) +
           R"(]}, "components": [
    {"type": "SphereCollider", "radius": 0.8, "isTrigger": )" +
           (trigger ? "true" : "false") + R"(}, {"type": "Res", )" + fields + "}]}";
}

// Adds harvesting by ray to the small sea. Nodes sit in separate lanes, so that one loaded scene
// can serve a whole table of cases without one case affecting the next.
class RayHarvestTest : public SmallSeaTest {
protected:
    std::optional<Item> HarvestFromLane(int lane, float distance, int32_t force) {
        Whale()->transform()->SetPosition(Vector3(20.0f * static_cast<float>(lane), -10, 0));
        // The ray is cast straight away, with no frame in between, so the physics world has to be
        // told of the whale's new position first. Without this the ray could start from the
        // previous lane.
        engine::Physics::SyncTransforms();
        // An empty result stands for a miss, for a node that still has uses left and for one that
        // is used instead of harvested. Tests look at the node itself to tell these apart.
        return pelagic::ResourceManager::Instance->GetItemFromRay(distance, force);
    }
    pelagic::Res* Node(int lane) const { return Get<pelagic::Res>("Node" + std::to_string(lane)); }
};

// A call takes `force` off the node's remaining uses, and the item comes with the call that brings
// them to zero or below. With 3 uses, force 2 goes 3, 1, -1 and so needs two calls, while 50
// overshoots in a single call.
TEST_F(RayHarvestTest, ForceSpendsUsesUntilTheNodeIsExhausted) {
    struct Case {
        int32_t force;
        int calls_to_exhaust;  // 0: never
    };
    // Every node needs 3 uses.
    const std::vector<Case> cases = {{0, 0}, {1, 3}, {2, 2}, {3, 1}, {50, 1}};
    const std::string fields =
        R"("resType": "TEST2", "amountMin": 2, "amountMax": 4, "useCountMax": 3)";
    // Lanes count from 1 to match the lane worked out in the loop below, so case i belongs to lane
    // i + 1.
    std::string nodes;
    for (size_t lane = 1; lane <= cases.size(); ++lane)
        nodes += NodeInLane(static_cast<int>(lane), 5, fields);
    Load(nodes);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const int lane = static_cast<int>(i) + 1;
        SCOPED_TRACE("force " + std::to_string(c.force));
        std::optional<Item> item;
        int calls = 0;
        // The limit of six ends the loop for force 0, which would otherwise go on for ever. It is
        // twice the three calls that the slowest other case needs.
        while (!item && calls < 6) {
            item = HarvestFromLane(lane, 10, c.force);
            ++calls;
        }
        if (c.calls_to_exhaust == 0) {
            EXPECT_FALSE(item);
            // Force 0 hits the node but spends nothing, so all three uses are still there after
            // six calls.
            EXPECT_EQ(Node(lane)->useCountToDestroy, 3);
            continue;
        }
        ASSERT_TRUE(item);
        EXPECT_EQ(calls, c.calls_to_exhaust);
        EXPECT_EQ(item->resType, ResType::TEST2);
        // The yield may be any amount from amountMin to amountMax, both included, so the test
        // checks the range and not one value.
        EXPECT_GE(item->amount, 2);
        EXPECT_LE(item->amount, 4);
        // The node is switched off in the same call that gives the item, so it cannot yield twice.
        EXPECT_FALSE(Node(lane)->enabled());
    }
    EXPECT_EQ(Held(ResType::TEST2), 0) << "the yield is the caller's to add";
}

// Follows a node from its last use to its removal. Between the two it is still in the scene but
// disabled, and a ray in that gap must get nothing.
TEST_F(RayHarvestTest, AnExhaustedNodeYieldsNothingMoreAndGoesATenthOfASecondLater) {
    Load(R"(,
  {"name": "Bed", "transform": {"position": [0, -10, 5]}, "children": [
    {"name": "Test Node", "tag": "Res", "components": [
      {"type": "SphereCollider", "radius": 0.8},
      {"type": "Res", "resType": "TEST", "amountMin": 3, "amountMax": 3, "useCountMax": 1}]}]})");
    // Taken before the harvest, so that the bonus is measured by itself. The returned 3 units are
    // not in it, because they are left for the caller to add.
    const int32_t held = Held(ResType::TEST);
    const std::optional<Item> item = HarvestFromLane(0, 10, 1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->resType, ResType::TEST);
    EXPECT_EQ(item->amount, 3);
    const int32_t bonus = Held(ResType::TEST) - held;
    EXPECT_TRUE(bonus == 1 || bonus == 2) << "a TEST node's bonus goes in at once: " << bonus;

    EXPECT_FALSE(HarvestFromLane(0, 10, 1)) << "disabled until it goes";
    // Two frames make 0.04 s, short of the 0.1 s delay. The further 0.1 s below brings the total
    // to 0.14 s, past it.
    Step(2, 0.02f);
    ASSERT_NE(Find("Bed"), nullptr) << "not before 0.1 s";
    EXPECT_FALSE(HarvestFromLane(0, 10, 1));
    StepSeconds(0.1f, 0.02f);
    EXPECT_EQ(Find("Bed"), nullptr) << "the node's parent goes with it";
    // Checked once more after the removal, so the bonus is known to be paid at the harvest and not
    // a second time when the node goes.
    EXPECT_EQ(Held(ResType::TEST) - held, bonus);
}

// Gives one lane to each reason for a miss. The nodes have a single use and the force is 5, so any
// hit would exhaust them at once, and an untouched count proves that the ray did not spend
// anything.
TEST_F(RayHarvestTest, MissesYieldNothingAndSpendNothing) {
    const std::string fields =
        R"("resType": "TEST2", "amountMin": 1, "amountMax": 1, "useCountMax": 1)";
    struct Case {
        const char* what;
        float distance;
    };
    const std::vector<Case> cases = {
        {"too far", 5},
        {"not tagged as a resource", 10},
        {"behind another object", 10},
        {"a trigger only", 10},
    };
    // The node in lane 1 starts at 8 - 0.8 = 7.2, out of reach of a ray of 5. The one in lane 3 is
    // within reach of 10, but the wall at x = 60, z = 4 stands in front of it.
    Load(NodeInLane(1, 8, fields) + NodeInLane(2, 5, fields, "Untagged") +
         NodeInLane(3, 8, fields) + NodeInLane(4, 5, fields, "Res", true) + R"(,
  {"name": "Wall", "transform": {"position": [60, -10, 4]},
   "components": [{"type": "BoxCollider", "size": [4, 4, 0.5]}]})");
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const int lane = static_cast<int>(i) + 1;
        EXPECT_FALSE(HarvestFromLane(lane, cases[i].distance, 5));
        EXPECT_EQ(Node(lane)->useCountToDestroy, 1);
        EXPECT_TRUE(Node(lane)->enabled());
    }
}

// A node with canUsing set answers the ray by being used, so no item comes back. The barrel then
// hides itself for its 30 s and returns under another tag.
TEST_F(RayHarvestTest, AUsableNodeIsUsedNotHarvestedAndTheBarrelComesBackAsWater) {
    Load(R"(,
  {"name": "Barrel", "tag": "Res", "transform": {"position": [0, -10, 5]}, "components": [
    {"type": "MeshRenderer", "mesh": "Barrel"},
    {"type": "CapsuleCollider", "radius": 0.6, "height": 2},
    {"type": "Res", "resType": "NONE", "useCountMax": 1, "canUsing": true},
    {"type": "water_barrel", "time": 30}]})");
    EXPECT_FALSE(HarvestFromLane(0, 10, 5));
    pelagic::water_barrel* barrel = Get<pelagic::water_barrel>("Barrel");
    // Kept as a pointer because the barrel is hidden part by part and not destroyed, so the same
    // object can be followed through the whole wait.
    GameObject* obj = Find("Barrel");
    EXPECT_FALSE(barrel->enable);
    EXPECT_EQ(Get<pelagic::Res>("Barrel")->useCountToDestroy, 1) << "using spends no uses";
    EXPECT_EQ(obj->tag, "Untagged");
    EXPECT_FALSE(obj->GetComponent<engine::MeshRenderer>()->enabled());
    // The collider must go off along with the picture. Otherwise an invisible barrel would still
    // stop the ray and block what lies behind it.
    EXPECT_FALSE(obj->GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(HarvestFromLane(0, 10, 5)) << "an emptied barrel is not in the way of the ray";

    // 29 s is just short of the barrel's 30, and the 2 s that follow take it past. Together they
    // pin the delay from both sides.
    Wait(29.0f);
    EXPECT_EQ(obj->tag, "Untagged");
    Wait(2.0f);
    // It comes back tagged "water" and not "Res", so from then on it is told apart from a resource
    // node by its tag.
    EXPECT_EQ(obj->tag, "water");
    EXPECT_TRUE(obj->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_TRUE(obj->GetComponent<engine::Collider>()->enabled());
}

// ---- Taking a node ----------------------------------------------------------------------------

TEST_F(SmallSeaTest, ATakenNodeGoesAndACreatureCarryingOneAsksToBeTakenAway) {
    // Two takeable nodes that differ in one thing: the fish also has an NPCBehaviour. The chest
    // may remove itself, while the fish must leave that to whoever placed it and just ask through
    // its event.
    Load(R"(,
  {"name": "Chest", "tag": "Res", "transform": {"position": [20, -10, 0]}, "components": [
    {"type": "SphereCollider", "radius": 0.8},
    {"type": "Res", "resType": "TEST2", "amountMin": 1, "useCountMax": 1},
    {"type": "SetActiveOnResTaken", "objectToBeSetActive": {"ref": "Key"}}]},
  {"name": "Key", "active": false},
  {"name": "Sick Fish", "tag": "Res", "transform": {"position": [-20, -10, 0]}, "components": [
    {"type": "SphereCollider", "radius": 0.8},
    {"type": "NPCBehaviour", "obj_interractable_type": "Food", "type_of_food": "FoodSingle"},
    {"type": "Res", "resType": "TEST2", "amountMin": 1, "useCountMax": 1}]})");
    removal_requests = 0;
    Get<pelagic::NPCBehaviour>("Sick Fish")
        ->OnDestroyRequest.Subscribe(
            engine::Delegate<pelagic::NPCBehaviour*>::Function<&CountRemovalRequest>());

    // Called directly, without a ray or the take button, so the test covers what happens after a
    // take and not how the take came about.
    Get<pelagic::Res>("Chest")->WasTaken();
    Get<pelagic::Res>("Sick Fish")->WasTaken();
    Step(1, 0.02f);
    EXPECT_EQ(Find("Chest"), nullptr);
    EXPECT_TRUE(Find("Key")->activeSelf()) << "the reaction runs although its node is going";
    // Nobody here acts on the request, since the listener only counts it. The fish must therefore
    // still be in the scene.
    ASSERT_NE(Find("Sick Fish"), nullptr) << "a creature is taken away by whoever placed it";
    EXPECT_EQ(removal_requests, 1);
}

// ---- Knockable objects and regeneration -------------------------------------------------------

constexpr const char* kShells = R"(,
  {"name": "Shells", "transform": {"position": [40, -19.5, 0]}, "components": [{"type": "AddItemRegeneration"}],
   "children": [
    {"name": "Conch", "tag": "IsDynamic", "components": [{"type": "SphereCollider", "radius": 0.5},
      {"type": "ItemInfo", "scores": 7}, {"type": "ItemBehavoiur", "task_keys": ["conch"]}]},
    {"name": "Pebble", "tag": "IsDynamic", "transform": {"position": [10, 0, 0]},
     "components": [{"type": "SphereCollider", "radius": 0.5}]},
    {"name": "Rock", "transform": {"position": [-10, 0, 0]}, "components": [{"type": "SphereCollider", "radius": 0.5}]},
    {"name": "Stowed", "tag": "IsDynamic", "active": false},
    {"name": "Vase", "tag": "IsDynamic", "transform": {"position": [0, 0, 10]}, "components": [
      {"type": "SphereCollider", "radius": 0.5},
      {"type": "ItemRegeneration", "timeForRegeneration": 60, "regenerateIfPlayerFarThen": 5}]}]})";

// Adds listeners for the score message and for hits on the quest object. They are static because
// the messenger and the delegate take plain functions, so their totals are shared by the tests and
// must be reset.
class KnockTest : public SmallSeaTest {
protected:
    static inline int32_t paid = 0;
    static inline int hits = 0;
    // Sums the scores instead of counting messages, so one knock of the conch shows as 7 and two
    // paid knocks as 14.
    static void OnPaid(int32_t scores) { paid += scores; }
    static void OnHit(pelagic::ItemBehavoiur*) { ++hits; }

    void SetUp() override {
        SmallSeaTest::SetUp();
        paid = 0;
        hits = 0;
        // Registered before any scene is loaded, so no payment can be made unseen.
        pelagic::Messenger<int32_t>::AddListener(pelagic::GameEvents::ITEM_HITTED,
                                                 &KnockTest::OnPaid);
    }
    void TearDown() override {
        // The messenger is static and outlives the test. A listener left behind would be joined by
        // a second one in the next test, and payments would then be counted twice.
        pelagic::Messenger<int32_t>::RemoveListener(pelagic::GameEvents::ITEM_HITTED,
                                                    &KnockTest::OnPaid);
        SmallSeaTest::TearDown();
    }
    // The whale swims through the conch and back out to `rest_at`.
    void KnockConch(const Vector3& rest_at) {
        // Goes to wherever the shell is now, so it works both at home and after the shell has been
        // displaced. The place where the whale then rests decides what the next regeneration check
        // finds.
        MoveWhale(Find("Shells/Conch")->transform()->position());
        MoveWhale(rest_at);
    }
};

// The marker on Shells gives regeneration to children that are active, tagged IsDynamic and
// without one of their own. Rock lacks the tag, Stowed is switched off, and Vase already has one.
TEST_F(KnockTest, LooseObjectsBelowTheMarkerGetRegenerationWithDefaultTiming) {
    Load(kShells);
    Step(2, 0.02f);
    struct Case {
        const char* path;
        bool has_one;
        float period;
    };
    for (const Case& c : {Case{"Shells/Conch", true, 240}, Case{"Shells/Pebble", true, 240},
                          Case{"Shells/Rock", false, 0}, Case{"Shells/Stowed", false, 0},
                          Case{"Shells/Vase", true, 60}}) {
        SCOPED_TRACE(c.path);
        const auto regens = Find(c.path)->GetComponents<pelagic::ItemRegeneration>();
        // The exact number matters: Vase must keep its single component with 60 s and not gain a
        // second one with the default 240.
        ASSERT_EQ(regens.size(), c.has_one ? 1u : 0u);
        if (c.has_one) {
            EXPECT_EQ(regens[0]->timeForRegeneration, c.period);
        }
    }
    // The default distance is 20, against the 5 that Vase sets. The timing test below relies on
    // it, resting the whale about 10 units away to count as near.
    EXPECT_EQ(Get<pelagic::ItemRegeneration>("Shells/Conch")->regenerateIfPlayerFarThen, 20.0f);
}

// Checks come every 240 s counted from the start, not from the knock or from when the whale
// leaves. The test steps over two of them, the first with the whale near and the second with it
// away.
TEST_F(KnockTest, AKnockedShellPaysOnceAndComesBackOnlyWhenTheWhaleIsAwayAtACheck) {
    Load(kShells);
    pelagic::ItemBehavoiur* quest = Get<pelagic::ItemBehavoiur>("Shells/Conch");
    quest->OnHit.Subscribe(
        engine::Delegate<pelagic::ItemBehavoiur*>::Function<&KnockTest::OnHit>());
    const Vector3 home = Find("Shells/Conch")->transform()->position();
    const Vector3 near(45, -19, 8);  // about 10 units from the shell

    KnockConch(near);
    // The second pass touches the shell while it is still marked as hit, so neither the score nor
    // the hit event may come again.
    KnockConch(near);
    EXPECT_EQ(paid, 7) << "only the first knock pays";
    EXPECT_EQ(hits, 1);
    // Knocked loose it has a body; a teleported whale shoves hard, so settle it nearby.
    engine::Rigidbody* body = Find("Shells/Conch")->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->velocity = Vector3();
    body->angularVelocity = Vector3();
    // Places the shell 3 units from home, so that a return can be seen as a change of position. It
    // is still within 20 units of the resting whale, so the first check must leave it alone.
    Find("Shells/Conch")->transform()->SetPosition(home + Vector3(3, 0, 0));
    Step(3, 0.02f);

    Wait(245.0f);  // the 240 s check finds the whale close by
    EXPECT_NE(Find("Shells/Conch")->transform()->position(), home);
    EXPECT_TRUE(Get<pelagic::ItemInfo>("Shells/Conch")->itemHitted);

    // About 100 units from the shells, far beyond the distance of 20. 245 + 230 = 475 s is still
    // before the second check, and the next 10 s pass 480.
    MoveWhale(Vector3(-60, -10, 0));
    Wait(230.0f);  // t = 475: no check since the whale left
    EXPECT_NE(Find("Shells/Conch")->transform()->position(), home);
    Wait(10.0f);  // the 480 s check
    // An exact match is expected, as the shell is put back at its stored position and not moved
    // there by physics.
    EXPECT_EQ(Find("Shells/Conch")->transform()->position(), home);
    EXPECT_FALSE(Get<pelagic::ItemInfo>("Shells/Conch")->itemHitted);
    // Besides the position, the hit mark and the added body have to go. A mark left set would stop
    // the next knock from paying.
    EXPECT_EQ(Find("Shells/Conch")->GetComponent<engine::Rigidbody>(), nullptr);

    KnockConch(near);
    EXPECT_EQ(paid, 14) << "put back, it pays again";
    EXPECT_EQ(hits, 2);
}

// The pebble has no ItemInfo or ItemBehavoiur, so putting it back must not depend on there being a
// hit mark to clear.
TEST_F(KnockTest, RegenerationWithoutScoresStillPutsTheObjectBack) {
    Load(kShells);
    GameObject* pebble = Find("Shells/Pebble");
    const Vector3 home = pebble->transform()->position();
    // Stands in for a knock, which would leave the object with a body, so that its removal can be
    // checked.
    pebble->AddComponent<engine::Rigidbody>();
    Step(1, 0.02f);
    pebble->transform()->SetPosition(home + Vector3(0, 0, 4));
    // Calls the reset directly, which leaves the period and the distance check out of this test.
    // The frame after it lets the body's removal take effect before the checks.
    Get<pelagic::ItemRegeneration>("Shells/Pebble")->RegenerateItem();
    Step(1, 0.02f);
    EXPECT_EQ(pebble->transform()->position(), home);
    EXPECT_EQ(pebble->GetComponent<engine::Rigidbody>(), nullptr);
}

// ---- Respawning pickups -----------------------------------------------------------------------

TEST_F(SmallSeaTest, ATakenPickupComesBackAtTheFirstCheckThatFindsTheWhaleAway) {
    // The marker keeps its default timing, with a check every 120 s. It has two children so that
    // the test can show which of them it looks after.
    Load(R"(,
  {"name": "Bed", "transform": {"position": [0, -10, 10]}, "components": [{"type": "ItemRespawn"}],
   "children": [{"name": "Pearl"}, {"name": "Shell"}]})");
    // A taken pickup is switched off, not destroyed, and switching it on again is all that a
    // respawn has to do.
    Find("Bed/Pearl")->SetActive(false);  // taken
    Find("Bed/Shell")->SetActive(false);
    MoveWhale(Vector3(0, -10, 0));  // 10 units away

    Wait(125.0f);  // the 120 s check: the whale is close
    EXPECT_FALSE(Find("Bed/Pearl")->activeSelf());
    // The bed is at z = 10, so the whale goes from 10 units away to 40. The time runs 125, 235 and
    // 245 s, and leaving does not bring the pearl back before the check at 240.
    MoveWhale(Vector3(0, -10, -30));
    Wait(110.0f);  // t = 235
    EXPECT_FALSE(Find("Bed/Pearl")->activeSelf()) << "only at a check";
    Wait(10.0f);  // the 240 s check
    EXPECT_TRUE(Find("Bed/Pearl")->activeSelf());
    EXPECT_FALSE(Find("Bed/Shell")->activeSelf()) << "only the first child respawns";
}

// ---- The real game scene ----------------------------------------------------------------------

class PickupsGameTest : public pelagic::testing::GameSceneTest {
protected:
    // The scene loads once per test here, unlike in the small sea. If starting it fails, the fatal
    // failure is passed on and the test body is not run against half a scene.
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartGameScene(500));
        Step(1, 0.02f);
    }
    pelagic::PlayerController* Whale() const { return pelagic::PlayerController::Instance(); }
    // Moves the whale and stops it, since speed left over from before would carry it off the spot
    // during the three frames.
    void PutWhale(const Vector3& at) {
        Whale()->transform()->SetPosition(at);
        if (auto* body = Whale()->GetComponent<engine::Rigidbody>())
            body->velocity = Vector3();
        Step(3, 0.02f);
    }
};

// Waits for the population to spawn a coin instead of making one, so the way back to the pool is
// the one used in play. Outside the population the same touch would leave the coin where it is.
TEST_F(PickupsGameTest, ACoinFromTheOpenSeaPaysTwentyAndGoesBackToThePool) {
    pelagic::BotController* bots = pelagic::BotController::Instance.get();
    ASSERT_NE(bots, nullptr);
    PutWhale(Vector3(0, -8, -320));
    pelagic::Coin* coin = nullptr;
    // Looks once per second for at most 120 s and stops at the first coin. The whale is refilled
    // each round so that it lives through the search.
    for (int i = 0; i < 120 && coin == nullptr; ++i) {
        Whale()->RefillStats();
        StepSeconds(1.0f, 0.05f);
        for (pelagic::NPCBehaviour* npc : bots->GetSpawnedObjects()) {
            // The population holds creatures of several classes under one base, so the cast picks
            // out the coins. The others are sent off, because they would otherwise hold the places
            // that new spawns need.
            if (auto* c = dynamic_cast<pelagic::Coin*>(npc))
                coin = c;
            else
                npc->Death();  // room for the next spawn
        }
    }
    ASSERT_NE(coin, nullptr) << "the open sea's set spawns coins";
    GameObject* obj = coin->gameObject();
    // Asks the pool which category the object came from. The same name is expected for its parent
    // once it has gone back.
    const std::string* kind = pelagic::MonoPull::Instance->KeyOf(obj);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(*kind, "Coin");

    const int32_t before = StaticData::GoldCurrent;
    // Brings the coin to the whale and not the other way round, so the whale stays in the water
    // where the population is already running.
    obj->transform()->SetPosition(Whale()->position());
    Step(3, 0.02f);
    EXPECT_EQ(StaticData::GoldCurrent, before + 20);
    EXPECT_FALSE(obj->activeSelf()) << "back in the pool";
    ASSERT_NE(obj->transform()->parent(), nullptr);
    EXPECT_EQ(obj->transform()->parent()->gameObject()->name, "Coin") << "under its category";
    // The population must let go of the coin as well. If it stayed listed, it would be counted as
    // present while lying in the pool.
    for (pelagic::NPCBehaviour* npc : bots->GetSpawnedObjects())
        EXPECT_NE(npc, static_cast<pelagic::NPCBehaviour*>(coin));
    EXPECT_EQ(Find("HUD/Gold")->GetComponent<engine::Text>()->text,
              std::to_string(StaticData::GoldCurrent));
}

// The crate gets its body when it breaks, so the number of bodies tells how often it has broken.
// One after the first touch, and still one after the second, means that it broke once.
TEST_F(PickupsGameTest, TheCrateBreaksOnceAndTumblesAwayFromTheWhale) {
    GameObject* crate = Find("World/Breakable Crate");
    ASSERT_NE(crate, nullptr);
    const Vector3 at = crate->transform()->position();
    const Vector3 whale_at = at + Vector3(-5.5f, 0, 0);
    // First a stop 5.5 units out and then one at 2.6, so the contact begins with the second move
    // and from a known side.
    PutWhale(whale_at);
    PutWhale(at + Vector3(-2.6f, 0, 0));
    ASSERT_EQ(crate->GetComponents<engine::Rigidbody>().size(), 1u) << "broken by the touch";
    engine::Rigidbody* body = crate->GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);
    // The whale is on the -x side, so away from it means a positive x speed.
    EXPECT_GT(body->velocity.x, 0.0f) << "knocked away from the whale";
    EXPECT_TRUE(SoundPlaying("break_wood"));

    PutWhale(at + Vector3(-30, 0, 0));
    // Gives the sound time to end. Unless it has stopped here, hearing nothing after the second
    // touch would prove nothing.
    StepSeconds(3.0f, 0.02f);
    ASSERT_FALSE(SoundPlaying("break_wood"));
    // Aims at the crate's present position, since it has tumbled away from where it stood.
    PutWhale(crate->transform()->position() + Vector3(-2.0f, 0, 0));
    EXPECT_FALSE(SoundPlaying("break_wood")) << "a broken crate does not break again";
    EXPECT_EQ(crate->GetComponents<engine::Rigidbody>().size(), 1u);
}

// Goes through the take button, so finding the node, adding the item and the reaction on the box
// are tested together. The pearl is checked as hidden first, so that its appearance can be put
// down to the take.
TEST_F(PickupsGameTest, TakingTheFishBoxFillsTheInventoryAndUncoversThePearl) {
    GameObject* box = Find("World/Resource Nodes/Dried Fish Box");
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(Find("World/Resource Nodes/Hidden Pearl")->activeSelf());
    const int32_t held = Held(ResType::TEST3);
    // Read before the take, because the box is destroyed by it. Using the scene's own number keeps
    // the test valid if the content is given another amount.
    const int32_t amount = box->GetComponent<pelagic::Res>()->amountMin;
    PutWhale(box->transform()->position() + Vector3(0, 0, -5));
    Whale()->OnButtonTakeClicked();
    Step(1, 0.02f);
    EXPECT_EQ(Held(ResType::TEST3), held + amount);
    EXPECT_EQ(Find("World/Resource Nodes/Dried Fish Box"), nullptr);
    EXPECT_TRUE(Find("World/Resource Nodes/Hidden Pearl")->activeSelf());
}

// The pearl lies in a bed that brings it back, so taking it must switch it off and not destroy it
// as with the fish box.
TEST_F(PickupsGameTest, ATakenPearlIsOnlySwitchedOffAndItsBedBringsItBackOnceTheWhaleIsAway) {
    GameObject* pearl = Find("World/Pearl Bed/Pearl");
    ASSERT_NE(pearl, nullptr);
    ASSERT_TRUE(pearl->activeSelf());
    const int32_t held = Held(ResType::TEST);
    PutWhale(pearl->transform()->position() + Vector3(0, 0, -3));
    Whale()->OnButtonTakeClicked();
    Step(1, 0.02f);
    // Reading amountMin after the take works because the pearl object still exists.
    EXPECT_EQ(Held(ResType::TEST), held + pearl->GetComponent<pelagic::Res>()->amountMin);
    ASSERT_EQ(Find("World/Pearl Bed/Pearl"), pearl) << "destroyed, the pearl could never return";
    EXPECT_FALSE(pearl->activeSelf());

    // 60 units off, so that the next check counts the whale as away.
    PutWhale(pearl->transform()->position() + Vector3(0, 0, -60));
    // Waits up to 100 s in steps of 10 and stops as soon as the pearl is back, so the test does
    // not depend on the exact moment of the check.
    for (int i = 0; i < 10 && !pearl->activeSelf(); ++i) {
        Whale()->RefillStats();
        StepSeconds(10.0f, 0.1f);
    }
    EXPECT_TRUE(pearl->activeSelf()) << "back at the first check with the whale away";
}

// The barrel is reached with the same button as an item, but it is used on the spot.
TEST_F(PickupsGameTest, TheTakeButtonUsesTheWaterBarrelAndPutsNothingInTheInventory) {
    GameObject* barrel = Find("World/Water Barrel");
    ASSERT_NE(barrel, nullptr);
    // Counts entries and not units, which is enough to catch a barrel that was added as a kind of
    // its own.
    const int32_t entries = pelagic::InventoryController::Instance->GetPlayerItems().Count();
    PutWhale(barrel->transform()->position() + Vector3(0, 0, -3));
    // The button has to be on show first. Otherwise a click that does nothing would also leave the
    // inventory unchanged.
    ASSERT_TRUE(Whale()->btn_take_image->gameObject()->activeSelf());
    Whale()->OnButtonTakeClicked();
    Step(1, 0.02f);
    EXPECT_EQ(pelagic::InventoryController::Instance->GetPlayerItems().Count(), entries)
        << "a barrel is no inventory item";
    ASSERT_EQ(Find("World/Water Barrel"), barrel) << "a used barrel stays to be used again";
    // The cleared flag is the sign that the barrel was really used, since the unchanged inventory
    // alone would not show it.
    EXPECT_FALSE(barrel->GetComponent<pelagic::water_barrel>()->enable);
}

}  // namespace
