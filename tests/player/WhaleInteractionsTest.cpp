// What the whale does with the things in its reach in the game scene: the context buttons for
// food, items, characters, herd whales and corpses, what each button press changes, and the
// refusals the player is told about.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AllyInfo.h"
#include "core/Sounder.h"
#include "core/StaticData.h"
#include "creatures/Ally.h"
#include "creatures/BotController.h"
#include "creatures/NPCBehaviour.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/MainConroller.h"
#include "items/Food.h"
#include "items/InventoryController.h"
#include "items/ItemInfoPanel.h"
#include "items/Res.h"
#include "items/ResourceManager.h"
#include "quests/DialogController.h"
#include "quests/NPC.h"
#include "tests/player/WhaleTestSupport.h"
#include "ui/InGamePopup.h"
#include "ui/PopupInfo.h"

namespace pelagic::testing {
namespace {

using engine::Vector3;
using engine::testing::Tap;

// Resources the whale has taken, as its callback reported them.
std::vector<Res*> g_taken;
// Taking removes the node from the scene, so a logged pointer may no longer be valid afterwards.
// The tests read only how many entries there are.
void RecordTaken(Res* res) {
    g_taken.push_back(res);
}

// Tests follow one pattern: prepare the inventory, level or creature, then move the whale so that
// the thing enters its reach, then look at the context buttons and press them. The offers are
// worked out when something comes into reach, so the state has to be set before Reach. Every test
// starts with an empty inventory, and creature spawning is off unless a subclass overrides
// QuietSea.
class WhaleInteractions : public WhaleTest {
protected:
    void SetUp() override {
        WhaleTest::SetUp();
        inventory = InventoryController::Instance.get();
        ASSERT_NE(inventory, nullptr);
        // An empty list replaces whatever the scene gave the player, so that the counts below
        // depend only on Carry and on what the test takes.
        inventory->SetPlayerItems(ItemList{});
        g_taken.clear();
        // No creature spawns to wander into reach unasked.
        if (QuietSea())
            Find("Population")->SetActive(false);
    }

    // SetUp calls this after the test object is fully built, so an override in a subclass takes
    // effect. From a constructor it would not.
    virtual bool QuietSea() const { return true; }

    static std::string Button(const std::string& name) { return "HUD/ContextButtons/" + name; }
    bool Shown(const std::string& name) const { return Find(Button(name))->activeSelf(); }

    // Puts the whale so that the middle of its reach sits on `at`, and lets the reach report.
    void ReachPoint(Vector3 at) {
        // The reach is centred 2.5 units ahead of the whale along z. For a point at z 40 the whale
        // is placed at z 37.5.
        Place(at - Vector3{0, 0, 2.5f});
        Step(2, kDt);
    }
    void Reach(const std::string& path) { ReachPoint(Find(path)->transform()->position()); }
    // Far out in the open sea, where nothing of the scene is in reach.
    void Leave() {
        Place({-200, -5, -250});
        Step(2, kDt);
    }

    bool InReach(engine::Component* thing) const {
        // The list holds handles to interfaces, so each is turned into its component before the
        // comparison. Empty handles are skipped.
        for (const auto& h : whale->linked_ojects) {
            if (h && h->GetMB() == thing)
                return true;
        }
        return false;
    }

    PopupInfo* GeneralPopup() const { return MainConroller::Instance->popup.get(); }
    // The general popup's text while it shows, else "".
    std::string GeneralPopupText() const {
        PopupInfo* popup = GeneralPopup();
        // The label may keep its last text after the popup is hidden, so the text counts only
        // while the object is active.
        return popup->gameObject()->activeSelf() ? popup->label->text : "";
    }
    void HideGeneralPopup() { GeneralPopup()->gameObject()->SetActive(false); }

    // Returns the amount of the first entry of that kind, which is the whole amount as long as a
    // kind has one entry. A kind that is not carried gives 0.
    int32_t Count(ResType type) const {
        for (const ItemRef& item : inventory->GetPlayerItems()) {
            if (item && item->resType == type)
                return item->amount;
        }
        return 0;
    }
    int32_t IndexOf(ResType type) const {
        int32_t i = 0;
        for (const ItemRef& item : inventory->GetPlayerItems()) {
            if (item && item->resType == type)
                return i;
            // Empty entries are counted too, so the result is the true position in the list, as
            // ShowItemInfo expects it.
            ++i;
        }
        return -1;
    }
    // Replaces the whole inventory. The order given here is the order in the list, which tests
    // that use an index depend on.
    void Carry(std::vector<std::pair<ResType, int32_t>> items) {
        std::vector<ItemRef> list;
        for (const auto& [type, amount] : items)
            list.push_back(MakeItem(amount, type));
        inventory->SetPlayerItems(ItemList::FromCollection(std::move(list)));
    }

    // A resource node made at run time: the scene has none of its own near the whale.
    Res* MakeNode(const std::string& name, Vector3 at, ResType type, int32_t amount) {
        engine::GameObject* node = engine::Scene::Get().CreateGameObject(name);
        // The node stays inactive until its layer, collider and amounts are set, so it does not
        // start or enter the reach half configured.
        node->SetActive(false);
        node->layer = engine::Layers::NameToLayer("Interactable");
        node->transform()->SetPosition(at);
        auto* collider = node->AddComponent<engine::SphereCollider>();
        collider->isTrigger = true;
        collider->radius = 0.5f;
        auto* res = node->AddComponent<Res>();
        res->resType = type;
        // Equal limits leave no room for a random amount, so a test knows exactly what it will
        // receive.
        res->amountMin = amount;
        res->amountMax = amount;
        node->SetActive(true);
        return res;
    }

    // Floating texts now showing in the world.
    std::vector<std::string> FloatingTexts() const {
        std::vector<std::string> texts;
        for (engine::GameObject* go : engine::Scene::Get().AllObjects(false)) {
            // Floating texts are recognised by their popup component and not by name. The text is
            // read from the mesh on the same object, and a popup without one is passed over.
            if (go->GetComponent<InGamePopup>() != nullptr) {
                if (auto* mesh = go->GetComponent<engine::TextMesh>())
                    texts.push_back(mesh->text);
            }
        }
        return texts;
    }

    DialogController* Dialogs() const { return MainConroller::Instance->dialog_controller.get(); }
    bool DialogOpen() const { return Find("Talk/DialogWindow")->activeSelf(); }
    // Presses "next" until the open dialog ends; at most `lines` presses.
    void ReadDialogToEnd(int lines = 10) {
        // The cap keeps a dialog that does not close from looping forever. A failed assertion in
        // here leaves only this helper, not the calling test, though the test is still marked as
        // failed.
        for (int i = 0; i < lines && DialogOpen(); ++i)
            ASSERT_TRUE(Tap("Talk/DialogWindow/Next", kDt));
        ASSERT_FALSE(DialogOpen());
    }

    InventoryController* inventory = nullptr;
};

// ---- Eating ------------------------------------------------------------------------------------

TEST_F(WhaleInteractions, SinglePortionsAreUsedUpWhileEndlessSourcesStayOffered) {
    // One row per food source, covering water and hunger, each with a single portion and an
    // endless one.
    struct Case {
        const char* food;
        StatType stat;
        int32_t gain;
        bool endless;
        const char* sound;
    };
    const Case cases[] = {
        {"World/Food/Fresh Water Bubble", StatType::water, 20, false, "drink"},
        {"World/Food/Freshwater Spring", StatType::water, 6, true, "drink"},
        {"World/Food/Sea Grapes", StatType::hunger, 15, false, "eat"},
        {"World/Food/Kelp Bed", StatType::hunger, 4, true, "eat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.food);
        // Leaving first empties the reach, so the button seen in this row comes from this row's
        // food and not from an endless source of the row before.
        Leave();
        ASSERT_FALSE(Shown("EatButton"));
        auto* food = Get<Food>(c.food);
        Reach(c.food);
        ASSERT_TRUE(Shown("EatButton"));
        // Starting from 40 leaves room for the gain; the highest value expected in any row is 60.
        stats->SetCurrentValue(c.stat, 40);

        ASSERT_TRUE(Tap(Button("EatButton"), kDt));
        EXPECT_EQ(Stat(c.stat), 40 + c.gain);
        EXPECT_TRUE(Sounder::Instance->IsPlaying(c.sound));
        EXPECT_EQ(Shown("EatButton"), c.endless);
        EXPECT_EQ(InReach(food), c.endless);

        // Once more: an endless source gives again, a used-up portion nothing.
        whale->Eat();
        // For the spring this gives 40 + 2 x 6 = 52, and for the bubble it stays at 40 + 20 = 60.
        EXPECT_EQ(Stat(c.stat), 40 + (c.endless ? 2 : 1) * c.gain);
        Step(2, kDt);
        EXPECT_EQ(Shown("EatButton"), c.endless) << "a used-up portion is not offered again";
    }
}

TEST_F(WhaleInteractions, WithTwoPortionsInReachTheEatButtonStaysForTheSecond) {
    const Vector3 grapes = Find("World/Food/Sea Grapes")->transform()->position();
    // The clam is moved to within one unit of the grapes, so that both lie in reach together.
    Find("World/Food/Clam")->transform()->SetPosition(grapes + Vector3{1, 0, 0});
    ReachPoint(grapes);
    stats->SetCurrentValue(StatType::hunger, 10);

    ASSERT_TRUE(Tap(Button("EatButton"), kDt));
    EXPECT_TRUE(Shown("EatButton"));
    const int32_t after_one = Stat(StatType::hunger);
    // Which portion goes first is left open. The grapes give 10 + 15 = 25 and the clam gives 10 +
    // 25 = 35, and after both the sum is 50 either way.
    EXPECT_TRUE(after_one == 25 || after_one == 35) << after_one;
    ASSERT_TRUE(Tap(Button("EatButton"), kDt));
    EXPECT_FALSE(Shown("EatButton"));
    EXPECT_EQ(Stat(StatType::hunger), 10 + 15 + 25);
}

// The same catalogue value of 10 is added to hunger and to health, and the single piece leaves the
// inventory. The index 0 is valid because Carry put just this one item in the list.
TEST_F(WhaleInteractions, FoodFromTheInventoryFeedsAndHealsByItsCatalogueValue) {
    Carry({{ResType::TEST3, 1}});  // dried fish: 10
    inventory->InitInventory();
    stats->SetCurrentValue(StatType::hunger, 30);
    stats->SetCurrentValue(StatType::health, 50);
    inventory->UseItem(0);
    EXPECT_EQ(Stat(StatType::hunger), 40);
    EXPECT_EQ(Stat(StatType::health), 60);
    EXPECT_TRUE(Sounder::Instance->IsPlaying("eat"));
    EXPECT_EQ(Count(ResType::TEST3), 0);
}

// Runs the same scene with the creature population left switched on.
class WhaleAmongCreatures : public WhaleInteractions {
protected:
    bool QuietSea() const override { return false; }
};

TEST_F(WhaleAmongCreatures, ACreatureDyingInReachIsOfferedAtOnceWhenItsCorpseIsEdible) {
    StepSecs(6.0f);  // the population spawns around the whale
    BotController* population = BotController::Instance.get();
    ASSERT_NE(population, nullptr);
    std::vector<NPCBehaviour*> alive;
    for (const BotController::NPCNode& node : population->objects_spawned) {
        NPCBehaviour* c = node.NPC();
        // Only living creatures of the enemy kind are collected; a herd whale or a character would
        // bring up other buttons.
        if (c != nullptr && c->hp > 0 && c->interractale_type() == InterractableType::Enemy)
            alive.push_back(c);
    }
    ASSERT_GE(alive.size(), 2u);
    for (bool edible : {false, true}) {
        SCOPED_TRACE(edible ? "edible corpse" : "inedible corpse");
        // Each pass uses a creature of its own, since the one from the first pass is dead by the
        // second.
        NPCBehaviour* creature = alive[edible ? 1 : 0];
        creature->eatable_corpse = edible;
        // This is the middle of the whale's reach. The creature is brought to the whale and not
        // the other way round.
        const Vector3 at = Position() + Vector3{0, 0, 2.5f};
        creature->transform()->SetPosition(at);
        Step(2, kDt);
        ASSERT_TRUE(InReach(creature)) << "alive, it is only a target";
        ASSERT_FALSE(Shown("EatButton"));

        // Ten times the full health kills with certainty. The button is checked without a step in
        // between, so the offer has to come from the death itself and not from the creature
        // entering the reach again.
        creature->TakeDamage(creature->max_hp * 10);
        EXPECT_EQ(Shown("EatButton"), edible);
    }
    int32_t gain = 0;
    // The values may hold several pairs, so everything given to hunger is added up, and the check
    // below makes sure there is something to gain.
    for (const StatValuePair& pair : alive[1]->values)
        gain += pair.type == StatType::hunger ? pair.value : 0;
    ASSERT_GT(gain, 0);
    stats->SetCurrentValue(StatType::hunger, 10);
    ASSERT_TRUE(Tap(Button("EatButton"), kDt));
    EXPECT_EQ(Stat(StatType::hunger), 10 + gain) << "the edible corpse was eaten";
    EXPECT_FALSE(Shown("EatButton"));
}

// ---- Taking ------------------------------------------------------------------------------------

TEST_F(WhaleInteractions, AFullInventoryRefusesANewKindButTakesMoreOfAHeldKind) {
    // Twelve different kinds fill the inventory. TEST is left out, so it needs a new entry and is
    // refused, while TEST2 is held and can be added to its entry.
    Carry({{ResType::TEST2, 1},
           {ResType::TEST3, 1},
           {ResType::QuestShellBrush, 1},
           {ResType::QuestRope, 1},
           {ResType::QuestLocket, 1},
           {ResType::QuestVaseFragment, 1},
           {ResType::QuestFishfood, 1},
           {ResType::QuestSackOfGold, 1},
           {ResType::QuestChestKey, 1},
           {ResType::SideQuestStarFish, 1},
           {ResType::SideQuestPearl, 1},
           {ResType::SideQuestNecklace, 1}});
    ItemInfoPanel* found = inventory->itemFoundPanel.get();
    ASSERT_NE(found, nullptr);
    struct Case {
        ResType kind;
        const char* name;
        bool take;
    };
    const Case cases[] = {{ResType::TEST, "Shell", false}, {ResType::TEST2, "Coral branch", true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Leave();
        HideGeneralPopup();
        // The refused node stays where it is, so the second is placed 20 units further on, at z 60
        // instead of 40, to keep only one in reach.
        const Vector3 at{0, -5, 40.0f + 20.0f * n++};
        MakeNode(c.name, at, c.kind, 2);
        ReachPoint(at);
        EXPECT_EQ(Shown("TakeButton"), c.take);
        EXPECT_EQ(GeneralPopupText(), c.take ? "" : PlayerController::kFullInventoryText);
        EXPECT_EQ(found->itemDescriptionPopup->label->text, c.name) << "the name shows either way";
    }
    // Being offered a node takes nothing yet, so the list still has its twelve entries.
    EXPECT_EQ(inventory->GetPlayerItems().Count(), 12);
}

TEST_F(WhaleInteractions, DroppingAnItemOffersTheTakeButtonForANodeRefusedBefore) {
    std::vector<std::pair<ResType, int32_t>> twelve;
    for (ResType kind :
         {ResType::TEST2, ResType::TEST3, ResType::QuestShellBrush, ResType::QuestRope,
          ResType::QuestLocket, ResType::QuestVaseFragment, ResType::QuestFishfood,
          ResType::QuestSackOfGold, ResType::QuestChestKey, ResType::SideQuestStarFish,
          ResType::SideQuestPearl, ResType::SideQuestNecklace})
        twelve.emplace_back(kind, 1);
    // All twelve places are used and TEST is not among them, so the shell is refused at first.
    Carry(twelve);
    const Vector3 at{0, -5, 40};
    MakeNode("Shell", at, ResType::TEST, 3);
    ReachPoint(at);
    ASSERT_FALSE(Shown("TakeButton"));

    // The info panel's drop control, on the only rope.
    inventory->ShowItemInfo(ResType::QuestRope, IndexOf(ResType::QuestRope));
    // The only rope goes, and with it its entry, which frees a place. The button must appear at
    // once, while the whale stays where it is and the node does not enter the reach anew.
    inventory->itemPanel->RemoveCurentItem();
    EXPECT_TRUE(Shown("TakeButton"));
    ASSERT_TRUE(Tap(Button("TakeButton"), kDt));
    EXPECT_EQ(Count(ResType::TEST), 3);
}

// Either node may be taken first, so the expectations are worked out from which handle went empty.
// The first press must take just one node and leave the button for the other.
TEST_F(WhaleInteractions, TakingTheFirstOfTwoNodesKeepsTheTakeButtonForTheSecond) {
    whale->resourceWasTaken.Subscribe(engine::Delegate<Res*>::Function<&RecordTaken>());
    Carry({{ResType::TEST, 1}});
    const Vector3 at{0, -5, 40};
    Res* first = MakeNode("Shell A", at + Vector3{-1, 0, 0}, ResType::TEST, 2);
    Res* second = MakeNode("Coral", at + Vector3{1, 0, 0}, ResType::TEST2, 4);
    // A handle turns false when its object is destroyed, which a raw pointer could not show.
    const engine::Handle<Res> first_node(first);
    const engine::Handle<Res> second_node(second);
    ReachPoint(at);
    ASSERT_TRUE(Shown("TakeButton"));

    ASSERT_TRUE(Tap(Button("TakeButton"), kDt));
    EXPECT_TRUE(Shown("TakeButton"));
    EXPECT_TRUE(Sounder::Instance->IsPlaying("get_loot"));
    ASSERT_EQ(g_taken.size(), 1u);
    const bool first_went = !first_node;
    EXPECT_NE(first_went, !second_node) << "exactly one node was taken and removed";
    // One shell was carried and the node holds two, so taking it makes 3 in the same entry. If the
    // coral went first, the shells are still at 1.
    EXPECT_EQ(Count(ResType::TEST), first_went ? 3 : 1) << "merged into the held entry";
    EXPECT_EQ(Count(ResType::TEST2), first_went ? 0 : 4);

    ASSERT_TRUE(Tap(Button("TakeButton"), kDt));
    EXPECT_FALSE(Shown("TakeButton"));
    EXPECT_EQ(g_taken.size(), 2u);
    EXPECT_FALSE(first_node);
    EXPECT_FALSE(second_node);
    EXPECT_EQ(Count(ResType::TEST), 3);
    EXPECT_EQ(Count(ResType::TEST2), 4);
    EXPECT_EQ(inventory->GetPlayerItems().Count(), 2);

    // The handler is called directly, as the button is hidden by now. With nothing in reach it
    // must report no further taking.
    whale->OnButtonTakeClicked();  // nothing left in reach
    EXPECT_EQ(g_taken.size(), 2u);
    EXPECT_FALSE(Shown("TakeButton"));
}

// ---- Talking and giving ------------------------------------------------------------------------

TEST_F(WhaleInteractions, ACharacterOffersGiveOnlyWhenTheWhaleCarriesWhatItWants) {
    const engine::Sprite* rope_icon =
        ResourceManager::Instance->GetResourceIcon(ResType::QuestRope);
    ASSERT_NE(rope_icon, nullptr);
    // The first pass carries only something the turtle does not want, the second adds the rope. An
    // inventory that is merely not empty must not bring up the give button.
    for (int32_t ropes : {0, 1}) {
        SCOPED_TRACE(ropes);
        Leave();
        Carry(ropes > 0 ? std::vector<std::pair<ResType, int32_t>>{{ResType::TEST, 1},
                                                                   {ResType::QuestRope, ropes}}
                        : std::vector<std::pair<ResType, int32_t>>{{ResType::TEST, 1}});
        Reach("World/Old Turtle");
        EXPECT_TRUE(Shown("TalkButton"));
        EXPECT_EQ(Shown("GiveButton"), ropes > 0);
        // The character is remembered in both passes; only the button depends on the inventory.
        EXPECT_EQ(whale->npcToGiveItem.get(), Get<NPC>("World/Old Turtle"));
        if (ropes > 0) {
            // The button has to show the icon of the wanted kind, not that of the first item
            // carried.
            EXPECT_EQ(Get<engine::Image>(Button("GiveButton/Icon"))->activeSprite(), rope_icon);
        }
    }
    Leave();
    EXPECT_FALSE(Shown("TalkButton"));
    EXPECT_FALSE(Shown("GiveButton"));
}

// The press takes the turtle out of the reach list although the whale has not moved. That is why
// the talk button goes away and a second call finds nobody to talk to.
TEST_F(WhaleInteractions, TalkingOpensTheDialogAndTheCharacterLeavesTheReachList) {
    Reach("World/Old Turtle");
    auto* turtle = Get<NPC>("World/Old Turtle");
    ASSERT_TRUE(InReach(turtle));
    ASSERT_TRUE(Tap(Button("TalkButton"), kDt));
    EXPECT_TRUE(DialogOpen()) << "its own small talk has two lines";
    EXPECT_FALSE(InReach(turtle));
    EXPECT_FALSE(Shown("TalkButton"));
    ReadDialogToEnd();
    whale->OnButtonTalkClicked();  // nobody left to talk to
    EXPECT_FALSE(DialogOpen());
}

// The reward comes in two parts. The press pays 20 gold and opens the reaction; reading that to
// its end adds 20 to GoldTotal, which serves as the experience here, and moves the items.
TEST_F(WhaleInteractions, GivingPaysGoldAtOnceAndExperienceWhenTheAnswerIsRead) {
    Carry({{ResType::TEST, 1}, {ResType::QuestRope, 2}});
    const int32_t gold = StaticData::GoldCurrent;
    const int32_t experience = StaticData::GoldTotal;
    Reach("World/Old Turtle");
    ASSERT_TRUE(Shown("GiveButton"));

    ASSERT_TRUE(Tap(Button("GiveButton"), kDt));
    EXPECT_EQ(StaticData::GoldCurrent, gold + 20);
    EXPECT_EQ(StaticData::GoldTotal, experience);
    EXPECT_FALSE(Shown("GiveButton"));
    ASSERT_TRUE(DialogOpen()) << "the turtle's reaction";
    EXPECT_EQ(Count(ResType::QuestRope), 2) << "nothing taken before the answer is read";

    ReadDialogToEnd();
    EXPECT_EQ(StaticData::GoldTotal, experience + 20);
    // Checked again to show that the end of the dialog does not pay the gold a second time.
    EXPECT_EQ(StaticData::GoldCurrent, gold + 20);
    // One rope the dialog takes, one the whale hands over.
    EXPECT_EQ(Count(ResType::QuestRope), 0);
    // The brush was not carried before, so it comes from the exchange.
    EXPECT_EQ(Count(ResType::QuestShellBrush), 1);
    EXPECT_TRUE(Sounder::Instance->IsPlaying("get_coins"));
    EXPECT_EQ(MainConroller::Instance->gold->text, std::to_string(gold + 20));
    const std::vector<std::string> texts = FloatingTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), " - Rope\nXP +20\nGOLD +20"), texts.end());
}

TEST_F(WhaleInteractions, AnAnswerThatGivesBackTheWantedKindLeavesItsEntryAsItWas) {
    auto* keeper = Get<NPC>("World/Reef Keeper");
    // The reaction is rewritten so that it gives a fish food instead of taking one. The dialog
    // adds one and the whale hands one over, so 1 + 1 - 1 leaves 1.
    for (Dialog& d : keeper->dialogs) {
        if (d.type == DialogType::Reaction) {
            d.takeItem = false;
            d.giveItem = true;
            d.item = ResType::QuestFishfood;
        }
    }
    Carry({{ResType::TEST, 1}, {ResType::QuestFishfood, 1}, {ResType::TEST2, 1}});
    Reach("World/Reef Keeper");
    ASSERT_TRUE(Tap(Button("GiveButton"), kDt));
    ReadDialogToEnd();
    EXPECT_EQ(Count(ResType::QuestFishfood), 1);
    // The entry sits between two others on purpose. Had it been removed and added again at the
    // end, its index would be 2.
    EXPECT_EQ(IndexOf(ResType::QuestFishfood), 1) << "the entry never dropped out of the list";
}

// ---- Herd whales -------------------------------------------------------------------------------

TEST_F(WhaleInteractions, AHerdWhaleOffersRecruitingOrBreedingAsLevelAndCountersAllow) {
    // The wording, including its spelling, has to match the text shown in the game exactly.
    const std::string breed_refusal = "You must be at lest level 10 to breed";
    struct Case {
        const char* what;
        int32_t level;
        int32_t allies, children;
        bool member, bred;
        const char* caption;  // null: no button
        std::string popup;
    };
    // The rows sit close to the limits. A stranger is refused at level 4 and accepted at 5, but
    // refused at 14 when one ally is already there. A member may breed from level 10, and with two
    // children at level 25 the message names 30 as the next level. A member that has bred gets
    // neither a button nor a message.
    const Case cases[] = {
        {"stranger below level 5", 4, 0, 0, false, false, nullptr,
         PlayerController::kRecruitRefusalText},
        {"stranger with room", 5, 0, 0, false, false, "Add to herd", ""},
        {"stranger, herd full for the level", 14, 1, 0, false, false, nullptr,
         PlayerController::kRecruitRefusalText},
        {"member below level 10", 9, 1, 0, true, false, nullptr, breed_refusal},
        {"member with room for a baby", 10, 1, 0, true, false, "Make a baby", ""},
        {"member, brood full for the level", 25, 1, 2, true, false, nullptr,
         "You must be at lest level 30 to breed"},
        {"member that has bred", 30, 1, 0, true, true, nullptr, ""},
    };
    auto* azure = Get<Ally>("Herd/Azure");
    auto* caption = Get<engine::Text>(Button("AllyButton/Label"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Leave();
        HideGeneralPopup();
        // Refusals are held back for a while after one was shown. Setting the flag again lets
        // every row show its own message.
        whale->ally_info_popup_enable = true;
        // The caption may survive from an earlier row while the button is hidden, so it is emptied
        // to prove that this row wrote it.
        caption->text = "";
        StaticData::PlayerLevel = c.level;
        StaticData::ally_info.Init(c.allies, c.children);
        // The whale's state is set before it comes into reach, because the offer is made on entry.
        azure->ally = c.member;
        azure->child_flag = c.bred;
        Reach("Herd/Azure");
        ASSERT_TRUE(InReach(azure));
        EXPECT_EQ(Shown("AllyButton"), c.caption != nullptr);
        EXPECT_EQ(caption->text, c.caption != nullptr ? c.caption : "");
        EXPECT_EQ(GeneralPopupText(), c.popup);
        EXPECT_FALSE(Shown("TalkButton")) << "a herd whale is no one to talk to";
    }
}

// The time runs from the message that was shown, and silent returns must not restart it. The last
// return comes about 15.7 seconds after the message but only about 2.6 after the previous return,
// so a restarted timer would keep it silent.
TEST_F(WhaleInteractions, ARefusedStrangerSpeaksOncePerFifteenSecondsHoweverOftenItComesBack) {
    StaticData::PlayerLevel = 1;
    Reach("Herd/Azure");
    EXPECT_EQ(GeneralPopupText(), PlayerController::kRecruitRefusalText);
    // Back in reach about 3.6 s and 13.2 s after the message: silence.
    for (float gap : {3.5f, 9.5f}) {
        SCOPED_TRACE(gap);
        HideGeneralPopup();
        Leave();
        StepSecs(gap);
        Reach("Herd/Azure");
        EXPECT_EQ(GeneralPopupText(), "");
    }
    HideGeneralPopup();
    Leave();
    StepSecs(2.5f);  // past 15 s
    Reach("Herd/Azure");
    EXPECT_EQ(GeneralPopupText(), PlayerController::kRecruitRefusalText);
}

// Level 5 with an empty herd is enough for a first member. The press does three things at once: it
// marks the whale as a member, raises the ally count from 0 to 1 and starts the conversation.
TEST_F(WhaleInteractions, RecruitingAddsTheWhaleToTheHerdAndOpensItsDialog) {
    StaticData::PlayerLevel = 5;
    StaticData::ally_info.Init(0, 0);
    auto* azure = Get<Ally>("Herd/Azure");
    Reach("Herd/Azure");
    ASSERT_TRUE(Tap(Button("AllyButton"), kDt));
    EXPECT_TRUE(azure->ally);
    EXPECT_EQ(StaticData::ally_info.AllyCount(), 1);
    EXPECT_FALSE(Shown("AllyButton"));
    ASSERT_TRUE(DialogOpen());
    EXPECT_EQ(Dialogs()->dialogText->text, "You swim like a true leader. Can I join your herd?");
}

// The child is counted at the press, long before the baby exists, so the limit already applies
// during the dialog and the wait.
TEST_F(WhaleInteractions, BreedingMakesABabyTwoAndAHalfSecondsAfterTheDialogEnds) {
    StaticData::PlayerLevel = 10;
    StaticData::ally_info.Init(1, 0);
    auto* azure = Get<Ally>("Herd/Azure");
    azure->ally = true;  // a member that stays where it is
    Reach("Herd/Azure");
    ASSERT_TRUE(Shown("AllyButton"));
    ASSERT_TRUE(Tap(Button("AllyButton"), kDt));
    EXPECT_EQ(StaticData::ally_info.ChildCount(), 1);
    EXPECT_FALSE(Shown("AllyButton"));
    ASSERT_TRUE(DialogOpen());
    ReadDialogToEnd();

    // The waits of 2.4 and 0.2 seconds place the birth between 2.4 and 2.6 seconds after the
    // dialog has closed.
    StepSecs(2.4f);
    EXPECT_EQ(Find("Herd/Child"), nullptr);
    StepSecs(0.2f);
    engine::GameObject* baby = Find("Herd/Child");
    ASSERT_NE(baby, nullptr);
    // The same flag marks the baby and the parent that has bred, and it keeps both from being
    // offered for breeding.
    EXPECT_TRUE(baby->GetComponent<Ally>()->child_flag);
    EXPECT_TRUE(azure->child_flag);

    // Neither the parent nor the baby offers anything now.
    Leave();
    Reach("Herd/Azure");
    EXPECT_FALSE(Shown("AllyButton"));
    ReachPoint(baby->transform()->position());
    // Being in reach is checked first, so the hidden button cannot be put down to distance.
    EXPECT_TRUE(InReach(baby->GetComponent<Ally>()));
    EXPECT_FALSE(Shown("AllyButton"));
}

}  // namespace
}  // namespace pelagic::testing
