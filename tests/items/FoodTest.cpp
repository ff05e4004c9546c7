/*
 * Checks what eating a portion of food sets off: a floating text taken from the pool, the OnEat
 * event, and the mushroom broadcast of a dizzy food. Each test builds a small scene from JSON
 * through Load, which prepares the pool and runs one frame, and then calls Eated directly, so no
 * player is needed. Plain functions act as listeners and write into globals that SetUp clears. The
 * pool must be initialised before the first portion, because the popup comes from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/MonoPull.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Transform.h"
#include "items/Food.h"
#include "items/FoodEated.h"
#include "tests/testkit/GameTest.h"
#include "ui/InGamePopup.h"

namespace {

using pelagic::Food;
using pelagic::InGamePopup;
using pelagic::MonoPull;

// Every food of the fixture stands at (4, -2, 6); the pool has one ready-made floating text.
std::string FoodScene(const std::string& food_fields, bool dizzy) {
    // The food's own fields are spliced into its component, so each test states only what it
    // varies. Both popups start inactive, which leaves Ready free to be handed out. Speed 0 keeps
    // the text where it was placed, so its position can be compared exactly.
    return R"({"objects": [
      {"name": "Pull", "components": [{"type": "MonoPull"}], "children": [
        {"name": "Popup", "children": [
          {"name": "Template", "active": false, "components": [
            {"type": "TextMesh"},
            {"type": "InGamePopup", "text": {"ref": "Pull/Popup/Template", "component": "TextMesh"},
             "TTL": 2, "speed": 0}]},
          {"name": "Ready", "active": false, "components": [
            {"type": "TextMesh"},
            {"type": "InGamePopup", "text": {"ref": "Pull/Popup/Ready", "component": "TextMesh"},
             "TTL": 2, "speed": 0}]}]}]},
      {"name": "Snack", "transform": {"position": [4, -2, 6]}, "components": [
        {"type": "Food", )" +
           food_fields + R"(},
        {"type": "FoodEated", "dizzyEffect": )" +
           (dizzy ? "true" : "false") + "}]}]}";
}

// Who heard the food: OnEat's food, and whether the floating text already showed by then.
std::vector<Food*> g_eaten;
// Runs parallel to g_eaten: entry i tells whether the popup was showing when portion i was
// reported.
std::vector<bool> g_popup_shown_first;
int g_mushrooms = 0;

// Looks at the pool at the moment of the event, which is how the order of popup and event becomes
// visible. A missing or empty pool is recorded as false.
void OnEat(Food* food) {
    g_eaten.push_back(food);
    const auto* nodes = MonoPull::Instance->Nodes("Popup");
    g_popup_shown_first.push_back(nodes != nullptr && !nodes->empty() && (*nodes)[0].active);
}
void OnMushroom() {
    ++g_mushrooms;
}

class FoodTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        g_eaten.clear();
        g_popup_shown_first.clear();
        g_mushrooms = 0;
    }
    // The step after Init gives the scene its first frame, in which FoodEated subscribes to the
    // food; without it a dizzy food would have no one listening to OnEat.
    Food* Load(const std::string& food_fields, bool dizzy = false) {
        LoadScene(FoodScene(food_fields, dizzy));
        Get<MonoPull>("Pull")->Init();
        Step();
        return Get<Food>("Snack");
    }
    InGamePopup* Popup() { return Get<InGamePopup>("Pull/Popup/Ready"); }
};

TEST_F(FoodTest, AnEatenPortionShowsWhatItGaveAboveItInWhiteForOneSecond) {
    struct Case {
        const char* fields;
        const char* text;
    };
    // When a type is listed twice the last value counts and nothing is summed: water 5 then 8
    // shows +8, hunger 12 then 20 shows +20. A type the text names but the food lacks shows +0,
    // and a type the text does not name is left out.
    const Case cases[] = {
        {R"("type_of_food": "WaterSingle",
            "values": [{"type": "water", "value": 5}, {"type": "water", "value": 8}])",
         "Water +8"},
        {R"("type_of_food": "FoodSingle", "values": [{"type": "health", "value": 7}])",
         "Health +7 \n Food +0"},
        {R"("type_of_food": "FoodSingle", "values": [{"type": "hunger", "value": 12},
            {"type": "water", "value": 3}, {"type": "health", "value": 4},
            {"type": "hunger", "value": 20}])",
         "Health +4 \n Food +20"},
        {R"("type_of_food": "WaterSingle", "values": [{"type": "hunger", "value": 9}])",
         "Water +0"},
        // Only a single drink reads as water; everything else names health and food.
        {R"("type_of_food": "WaterEndless", "values": [{"type": "water", "value": 6}])",
         "Health +0 \n Food +0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Food* food = Load(c.fields);
        food->Eated();
        InGamePopup* popup = Popup();
        ASSERT_TRUE(popup->gameObject()->activeSelf()) << "the pool handed out its free popup";
        EXPECT_EQ(popup->text->text, c.text);
        EXPECT_EQ(popup->color, engine::Color::white);
        // The special time overrides the TTL of 2 set in the scene. The step of 1.1 seconds below
        // lies between the two, so the text would still be showing if the scene's value were used.
        EXPECT_FLOAT_EQ(popup->special_ttl, 1.0f);
        // Three units above the food along y: -2 + 3 = 1, with x and z unchanged.
        EXPECT_EQ(popup->transform()->position(), engine::Vector3(4, 1, 6));
        EXPECT_EQ(food->transform()->position(), engine::Vector3(4, -2, 6)) << "the food stays";
        StepSeconds(1.1f);
        EXPECT_FALSE(popup->gameObject()->activeSelf()) << "back in the pool after a second";
    }
}

TEST_F(FoodTest, OnEatIsRaisedWithTheFoodAfterItsPopupShowed) {
    Food* food =
        Load(R"("type_of_food": "FoodSingle", "values": [{"type": "hunger", "value": 5}])");
    food->OnEat.Subscribe(engine::Delegate<Food*>::Function<&OnEat>());
    food->Eated();
    // No frame runs between the two portions, so the ready popup is still in use and the pool has
    // to grow from one node to two.
    food->Eated();
    EXPECT_EQ(g_eaten, (std::vector<Food*>{food, food}));
    EXPECT_EQ(g_popup_shown_first, (std::vector<bool>{true, true}));
    EXPECT_EQ(MonoPull::Instance->Nodes("Popup")->size(), 2u)
        << "a second portion while the first text shows takes a new copy";
}

TEST_F(FoodTest, ADizzyFoodBroadcastsMushroomEatedOnEveryPortion) {
    struct Case {
        bool dizzy;
        bool listening;
        int broadcasts;
    };
    // Two portions are eaten per case, so a dizzy food with a listener gives 2. The last case has
    // a dizzy food and no listener, where the broadcast must pass without throwing.
    for (const Case c : {Case{true, true, 2}, Case{false, true, 0}, Case{true, false, 0}}) {
        SCOPED_TRACE(::testing::Message() << "dizzy " << c.dizzy << " listening " << c.listening);
        g_mushrooms = 0;
        Food* food = Load(R"("type_of_food": "FoodSingle")", c.dizzy);
        if (c.listening) {
            pelagic::Messenger<>::AddListener(pelagic::GameEvents::MUSHROOM_EATED,
                                              pelagic::Messenger<>::Callback(&OnMushroom));
        }
        EXPECT_NO_THROW(food->Eated()) << "eating needs no one to be dizzy";
        EXPECT_NO_THROW(food->Eated());
        EXPECT_EQ(g_mushrooms, c.broadcasts);
        // The messenger is shared beyond this scene, so a listener left behind would still be
        // registered in the next case and in later tests.
        if (c.listening) {
            pelagic::Messenger<>::RemoveListener(pelagic::GameEvents::MUSHROOM_EATED,
                                                 pelagic::Messenger<>::Callback(&OnMushroom));
        }
    }
}

TEST_F(FoodTest, FoodEatedLeavesTheFoodWhenItIsDestroyed) {
    Food* food = Load(R"("type_of_food": "FoodSingle")", true);
    ASSERT_EQ(food->OnEat.ListenerCount(), 1u) << "subscribed at its first frame";
    // Only the component is destroyed, so the food stays alive and its listener count can still be
    // read. The check comes after a step, which lets the destruction take effect.
    engine::Scene::Get().Destroy(food->gameObject()->GetComponent<pelagic::FoodEated>());
    Step();
    EXPECT_EQ(food->OnEat.ListenerCount(), 0u);
}

}  // namespace
