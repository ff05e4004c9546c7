// The herd in the real game scene: restoring it from the stored progress, storing it when a
// whale joins, breeding, and herd members joining the whale's fights.
#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/StaticData.h"
#include "creatures/Ally.h"
#include "creatures/AllyController.h"
#include "creatures/AnimationEventRef.h"
#include "creatures/NPCBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "tests/gamekit/GameInProgress.h"
#include "tests/gamekit/GameSceneTest.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace {

using pelagic::Ally;
using pelagic::AllyController;
using pelagic::NPCBehaviour;
using pelagic::PlayerController;

// Frame length for the tests that run game time through StepSeconds. Tolerances there are counted
// in these frames, such as the three-frame slack in the cool-down test.
constexpr float kFrame = 1.0f / 60.0f;

// Where `at` lies in the whale's frame: units behind it and units to its right.
struct Offset {
    // Negative when the point lies ahead of the whale, because the projection on its forward axis
    // is negated.
    float behind;
    float side;
};

// Projects the distance on the whale's own axes, so the expected places hold for any heading. For
// a whale at the origin facing +z, a point at z = -25 gives behind = 25. The part along the
// whale's up axis is dropped, so a height error does not show here.
Offset OffsetFromWhale(const engine::Transform& whale, const engine::Vector3& at) {
    const engine::Vector3 d = at - whale.position();
    const engine::Vector3 f = whale.forward();
    const engine::Vector3 r = whale.right();
    return {-(d.x * f.x + d.y * f.y + d.z * f.z), d.x * r.x + d.y * r.y + d.z * r.z};
}

// A test calls StartGame before the other helpers, since they look things up in the loaded scene
// or go through herd_ and whale_. Both pointers are borrowed from the scene and are set again on
// each Reload.
class HerdGameTest : public pelagic::testing::GameSceneTest {
protected:
    // Starts the game scene over a saved game with this herd progress.
    void StartGame(std::optional<std::string> tamed = std::nullopt, int ally_count = 0,
                   int child_count = 0) {
        // The base save goes in first and the herd keys are laid over it. All of it has to be in
        // the store before Reload, because the herd is rebuilt while the scene starts.
        pelagic::testing::StoreGameInProgress(0);
        engine::KeyValueStore& store = engine::KeyValueStore::Default();
        // Read at this point only, so a test that needs another level sets player_level_ before
        // calling StartGame.
        store.SetInt("PlayerLevel", player_level_);
        // With no value the key is left unwritten, which Tamed() reports as "<missing>".
        if (tamed)
            store.SetString("TamedAllies", *tamed);
        store.SetInt("AllyCount", ally_count);
        store.SetInt("ChildCount", child_count);
        ASSERT_TRUE(store.Flush().ok());
        // A fatal assertion only leaves the function it stands in. The wrapper here, and the one
        // around StartGame in each test, is what stops the test itself.
        ASSERT_NO_FATAL_FAILURE(Reload());
    }
    // Also plays the part of the next game start: it writes nothing and loads the scene over
    // whatever the store holds by then. Whales and babies fetched earlier belong to the previous
    // load, so tests ask for them again afterwards.
    void Reload() {
        ASSERT_NO_FATAL_FAILURE(LoadGameScene());
        herd_ = Get<AllyController>("Herd");
        whale_ = PlayerController::Instance();
        ASSERT_NE(herd_, nullptr);
        ASSERT_NE(whale_, nullptr);
        // The loops over whales, the stored positions 0 to 4 and the expected baby limits all
        // count on five places in the list.
        ASSERT_EQ(herd_->allies.size(), 5u);
    }

    Ally* Whale(size_t i) const { return herd_->allies.at(i).get(); }
    // Looks only at direct children of the herd object and knows a baby by its name, "Child". The
    // result keeps the child order, which the restore test matches against the places in the baby
    // row.
    std::vector<Ally*> Babies() const {
        std::vector<Ally*> babies;
        engine::Transform* t = Find("Herd")->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            engine::GameObject* go = t->GetChild(i)->gameObject();
            if (go->name == "Child")
                babies.push_back(go->GetComponent<Ally>());
        }
        return babies;
    }
    static std::string Tamed() {
        return engine::KeyValueStore::Default().GetString("TamedAllies", "<missing>");
    }

    // A shark from the game's template that holds still where it is put and bites nobody.
    NPCBehaviour* Shark(const engine::Vector3& at, bool agressive = true) {
        // The copy is made from the pooled template, so the shark carries the game's own
        // components and health setup.
        engine::GameObject* templ = Find("Pull/Shark/Template");
        EXPECT_NE(templ, nullptr);
        engine::GameObject* go = engine::Scene::Get().Instantiate(*templ);
        auto* npc = go->GetComponent<NPCBehaviour>();
        // The flags, scale and place are all set before SetActive(true), so the shark starts up
        // with its final values. Callers then step at least one frame before they read HP().
        npc->selfInitialize = true;
        npc->agressive = agressive;
        // Small, so that it touches no whale it is put beside.
        go->transform()->localScale = {0.4f, 0.4f, 0.4f};
        go->transform()->SetPosition(at);
        go->SetActive(true);
        return npc;
    }

    // Puts `whale` just ahead of the player's whale, inside its reach, or far out of it.
    void BringIntoReach(Ally* whale) {
        engine::Transform* w = whale_->transform();
        // Lined up with the player's whale, 7.5 units along its forward axis. The steps that
        // follow give physics time to report the overlap to the reach volume.
        whale->transform()->SetPosition(w->position() + w->forward() * 7.5f);
        whale->transform()->SetRotation(w->rotation());
        Step(3, 0.02f);
    }
    void SendAway(Ally* whale) {
        // Far enough to leave the reach volume, so that a later BringIntoReach counts as a new
        // arrival and the offer is worked out afresh.
        whale->transform()->SetPosition(whale_->position() + engine::Vector3{0, -5, 150});
        Step(3, 0.02f);
    }
    void ReadDialogToEnd() {
        // Taps through the pages until the window closes. The limit of ten keeps a window that
        // never closes from hanging the test; the assertion after the loop then fails instead.
        for (int i = 0; i < 10 && Find("Talk/DialogWindow")->activeSelf(); ++i)
            ASSERT_TRUE(engine::testing::Tap("Talk/DialogWindow/Next"));
        ASSERT_FALSE(Find("Talk/DialogWindow")->activeSelf());
    }

    int player_level_ = 1;
    AllyController* herd_ = nullptr;
    PlayerController* whale_ = nullptr;
};

// ---- Restoring ------------------------------------------------------------------------------

struct RestoreCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // The stored text as it stands: list positions separated by commas, possibly with repeats or
    // numbers outside the list.
    std::optional<std::string> tamed;
    // The stored count, which may ask for more babies than there are parents: 8 in the last case
    // gives only 5.
    int child_count;
    std::vector<size_t> members;  // the whales (places in the list) back in the herd
    size_t babies;  // made with the herd members in list order, then with the other whales
};
// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << c.name;
}

class HerdRestoreTest : public HerdGameTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(HerdRestoreTest, RebuildsTheHerdAndBabiesInLinesBehindTheWhale) {
    const RestoreCase& c = GetParam();
    // AllyCount is stored as the number of members expected back, not the number of entries in the
    // text: 5 for the case that lists nine.
    ASSERT_NO_FATAL_FAILURE(StartGame(c.tamed, static_cast<int>(c.members.size()), c.child_count));
    const engine::Transform& w = *whale_->transform();

    // The order in which whales become parents: members first, then the others by list position.
    // With members 1 and 3 it is 1, 3, 0, 2, 4, so three babies come from 1, 3 and 0, and whales 2
    // and 4 may still breed.
    std::vector<size_t> parents = c.members;
    for (size_t i = 0; i < 5; ++i) {
        if (std::find(c.members.begin(), c.members.end(), i) == c.members.end())
            parents.push_back(i);
    }
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(Whale(i)->gameObject()->name);
        const auto member = std::find(c.members.begin(), c.members.end(), i);
        const auto parent = std::find(parents.begin(), parents.end(), i);
        EXPECT_EQ(Whale(i)->ally, member != c.members.end());
        EXPECT_EQ(Whale(i)->child_flag, static_cast<size_t>(parent - parents.begin()) < c.babies)
            << "a parent breeds no more";
        if (member == c.members.end())
            continue;
        // The place in the row follows the order among the members, not the whale's position in
        // the list, so gaps in the herd leave no gaps in the row.
        const float placed = static_cast<float>(member - c.members.begin());
        const Offset o = OffsetFromWhale(w, Whale(i)->transform()->position());
        EXPECT_NEAR(o.behind, 25.0f, 1e-3f);
        // Places are 15 apart and the third is straight behind the whale: a full herd stands at
        // -30, -15, 0, 15 and 30.
        EXPECT_NEAR(o.side, 15.0f * (placed - 2.0f), 1e-3f);
    }

    const std::vector<Ally*> babies = Babies();
    ASSERT_EQ(babies.size(), c.babies);
    for (size_t i = 0; i < babies.size(); ++i) {
        SCOPED_TRACE("baby " + std::to_string(i));
        EXPECT_TRUE(babies[i]->ally);
        EXPECT_TRUE(babies[i]->child_flag);
        const Offset o = OffsetFromWhale(w, babies[i]->transform()->position());
        EXPECT_NEAR(o.behind, 50.0f, 1e-3f);
        // Unlike the adults' row, this one is not centred. It starts straight behind the whale and
        // grows to its right, so three babies stand at 0, 10 and 20, in a row 25 units behind the
        // adults.
        EXPECT_NEAR(o.side, 10.0f * static_cast<float>(i), 1e-3f);
    }

    EXPECT_EQ(Tamed(), c.tamed.value_or("<missing>")) << "restoring stores nothing";
}

// Where no herd is stored, the babies still get parents: in TwoBabiesNoHerd whales 0 and 1 are
// marked as having bred although neither is a member.
INSTANTIATE_TEST_SUITE_P(
    StoredProgress, HerdRestoreTest,
    ::testing::Values(
        // Two members line up at -30 and -15, whichever whales they are.
        RestoreCase{"TwoStoredNumbers", "3,4", 0, {3, 4}, 0},
        RestoreCase{"BabiesComeFromTheMembersFirst", "1,3", 3, {1, 3}, 3},
        RestoreCase{"TwoBabiesNoHerd", "", 2, {}, 2},
        RestoreCase{"NothingStored", std::nullopt, 0, {}, 0},
        RestoreCase{"FullHerdWithBabies", "0,1,2,3,4", 3, {0, 1, 2, 3, 4}, 3},
        // Numbers off the list and repeats bring back nobody more; babies bounded by the list.
        RestoreCase{"NumbersOffTheListAndRepeats", "0,1,1,2,3,4,5,6,-1", 8, {0, 1, 2, 3, 4}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Storing --------------------------------------------------------------------------------

TEST_F(HerdGameTest, JoiningStoresTheHerdAndTheNextStartBringsItBack) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // Whale 2 joins before whale 0, so the "0,2" below shows that the text is built in list order
    // and not in order of joining.
    Whale(2)->AddToHerd();
    EXPECT_EQ(Tamed(), "2");
    Whale(0)->AddToHerd();
    EXPECT_EQ(Tamed(), "0,2") << "positions in the list, ascending";

    // The next start brings back exactly the whales that were recruited.
    ASSERT_NO_FATAL_FAILURE(Reload());
    EXPECT_TRUE(Whale(0)->ally);
    EXPECT_FALSE(Whale(1)->ally);
    EXPECT_TRUE(Whale(2)->ally);
    EXPECT_EQ(Tamed(), "0,2") << "restoring stores nothing";

    // A later recruit is added to the restored members. If restoring did not mark them as allies,
    // this store would lose the earlier ones.
    Whale(4)->AddToHerd();
    EXPECT_EQ(Tamed(), "0,2,4");
}

TEST_F(HerdGameTest, DeveloperOperationsFillOrEmptyTheStoredHerd) {
    ASSERT_NO_FATAL_FAILURE(StartGame("1", 1, 0));
    herd_->MaxAllies();
    EXPECT_EQ(Tamed(), "0,1,2,3,4");
    // The counters exist twice, in StaticData for the running game and in the store for the next
    // start, and both must agree with the list.
    EXPECT_EQ(pelagic::StaticData::ally_info.AllyCount(), 5);
    EXPECT_EQ(pelagic::StaticData::ally_info.ChildCount(), 3);
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("AllyCount"), 5);
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("ChildCount"), 3);
    ASSERT_NO_FATAL_FAILURE(Reload());
    for (size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(Whale(i)->ally) << i;
    EXPECT_EQ(Babies().size(), 3u);

    herd_->ClearAllyData();
    EXPECT_EQ(Tamed(), "");
    // The default of -1 tells a stored zero from a missing key.
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("AllyCount", -1), 0);
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("ChildCount", -1), 0);
    ASSERT_NO_FATAL_FAILURE(Reload());
    for (size_t i = 0; i < 5; ++i)
        EXPECT_FALSE(Whale(i)->ally) << i;
    EXPECT_TRUE(Babies().empty());
}

// ---- Breeding -------------------------------------------------------------------------------

TEST_F(HerdGameTest, ABabyIsASmallCopyBesideTheWhaleThatJoinsTheHerd) {
    ASSERT_NO_FATAL_FAILURE(StartGame("0", 1, 0));
    Ally* parent = Whale(0);
    whale_->transform()->SetPosition({3, -4, 7});
    // Taken before breeding, so the 0.55 factor is checked against the size the parent had
    // beforehand.
    const engine::Vector3 parent_scale = parent->transform()->localScale;

    Ally* baby = whale_->MakeBaby(parent);
    ASSERT_NE(baby, nullptr);
    EXPECT_NE(baby, parent);
    EXPECT_TRUE(parent->child_flag) << "the parent breeds no more";
    EXPECT_EQ(baby->gameObject()->name, "Child");
    // Being a sibling of its parent puts the baby directly under the herd object, where Babies()
    // looks for it.
    EXPECT_EQ(baby->transform()->parent(), parent->transform()->parent());
    const engine::Vector3 at = baby->transform()->position();
    // The whale was put at (3, -4, 7), so the baby appears 5 units from it along x, at the same
    // height and depth.
    EXPECT_NEAR(at.x, 8.0f, 1e-3f);
    EXPECT_NEAR(at.y, -4.0f, 1e-3f);
    EXPECT_NEAR(at.z, 7.0f, 1e-3f);
    const engine::Vector3 s = baby->transform()->localScale;
    EXPECT_NEAR(s.x, parent_scale.x * 0.55f, 1e-4f);
    EXPECT_NEAR(s.y, parent_scale.y * 0.55f, 1e-4f);
    EXPECT_NEAR(s.z, parent_scale.z * 0.55f, 1e-4f);
    EXPECT_TRUE(baby->ally);
    // Set from birth, so a baby is never offered as a parent; the button test relies on the same
    // flag.
    EXPECT_TRUE(baby->child_flag);
    EXPECT_EQ(baby->followTarget.get(), parent->followTarget.get());
    EXPECT_EQ(Tamed(), "0") << "babies are not part of the stored herd list";

    // The baby fights beside its parent: both strike on the whale's provocation.
    NPCBehaviour* shark = Shark(whale_->position() + engine::Vector3{0, -3, 40});
    Step(1);
    const int32_t before = shark->HP();
    // Damage to the whale that names an attacker sets the herd on that attacker within the same
    // call. The whale does not strike back itself, so the shark loses just the parent's and the
    // baby's damage.
    whale_->TakeDamege(1, shark);
    EXPECT_EQ(shark->HP(), before - parent->damage - baby->damage);
}

TEST_F(HerdGameTest, TheBreedingRoutineMakesTheBabyAfterItsWait) {
    ASSERT_NO_FATAL_FAILURE(StartGame("0", 1, 0));
    // The routine runs on the player's whale and waits 2.5 seconds. The checks at 2.4 and 2.6
    // seconds leave a margin for the wait ending on a whole frame, and show that the parent is
    // marked only once the baby is made.
    whale_->StartCoroutine("CrMakeBaby", whale_->CrMakeBaby(Whale(0), 2.5f));
    StepSeconds(2.4f, kFrame);
    EXPECT_TRUE(Babies().empty());
    EXPECT_FALSE(Whale(0)->child_flag);
    StepSeconds(0.2f, kFrame);
    ASSERT_EQ(Babies().size(), 1u);
    EXPECT_TRUE(Whale(0)->child_flag);
}

TEST_F(HerdGameTest, TheAllyButtonRecruitsAWhaleAndLaterBreedsWithIt) {
    player_level_ = 10;  // one recruit and one baby allowed
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Ally* azure = Whale(0);
    engine::GameObject* button = Find("HUD/ContextButtons/AllyButton");
    auto* caption = Get<engine::Text>("HUD/ContextButtons/AllyButton/Label");
    ASSERT_NE(button, nullptr);

    BringIntoReach(azure);
    ASSERT_TRUE(button->activeSelf());
    // One button serves both offers. The caption depends on the whale in reach: a stranger can be
    // recruited, a member that has not bred can have a baby.
    EXPECT_EQ(caption->text, "Add to herd");
    ASSERT_TRUE(engine::testing::Tap("HUD/ContextButtons/AllyButton"));
    EXPECT_TRUE(azure->ally);
    EXPECT_EQ(Tamed(), "0");
    EXPECT_EQ(pelagic::StaticData::ally_info.AllyCount(), 1);
    EXPECT_TRUE(Find("Talk/DialogWindow")->activeSelf()) << "the whale's joining talk";
    ASSERT_NO_FATAL_FAILURE(ReadDialogToEnd());

    // The offer is worked out when a whale comes into reach, so it has to leave and return before
    // the button shows the next one.
    SendAway(azure);
    BringIntoReach(azure);
    ASSERT_TRUE(button->activeSelf());
    EXPECT_EQ(caption->text, "Make a baby");
    ASSERT_TRUE(engine::testing::Tap("HUD/ContextButtons/AllyButton"));
    // The count goes up with the tap, while the baby itself appears only after the routine's wait.
    // Until then the count is one ahead of Babies().
    EXPECT_EQ(pelagic::StaticData::ally_info.ChildCount(), 1);
    ASSERT_NO_FATAL_FAILURE(ReadDialogToEnd());
    EXPECT_TRUE(Babies().empty()) << "the baby comes after a pause";
    StepSeconds(2.6f, kFrame);
    const std::vector<Ally*> babies = Babies();
    ASSERT_EQ(babies.size(), 1u);
    EXPECT_TRUE(azure->child_flag);

    // Neither the parent nor the baby offers anything any more.
    SendAway(azure);
    BringIntoReach(azure);
    EXPECT_FALSE(button->activeSelf());
    SendAway(azure);
    BringIntoReach(babies[0]);
    EXPECT_FALSE(button->activeSelf());
}

// ---- Fighting -------------------------------------------------------------------------------

TEST_F(HerdGameTest, AHerdMemberStrikesWhatTheWhaleBitesWhereverItIs) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Ally* azure = Whale(0);
    Ally* coral = Whale(1);  // stays a stranger
    azure->AddToHerd();
    // Far outside biting distance, so the damage below shows that the member's first blow does not
    // depend on where it is.
    azure->transform()->SetPosition(whale_->position() + engine::Vector3{200, -5, 200});
    NPCBehaviour* shark = Shark(whale_->position() + whale_->transform()->forward() * 6.0f);
    Step(3, 0.02f);  // the reach volume reports the shark
    const int32_t full = shark->HP();

    whale_->Attack();
    // One bite by the whale costs the shark the whale's damage and the member's, both within this
    // call.
    EXPECT_EQ(shark->HP(), full - whale_->damage - azure->damage);
    EXPECT_EQ(azure->enemy.get(), shark);
    EXPECT_TRUE(azure->AttackingEnemy());
    EXPECT_EQ(azure->target.get(), shark->transform());
    EXPECT_TRUE(azure->anim->GetBool("Agrro"));
    // No frame has passed since the attack, so both timers still hold their full starting values.
    EXPECT_FLOAT_EQ(azure->current_agrro_time, azure->agrro_time);
    EXPECT_FLOAT_EQ(azure->current_attack_cd, azure->attack_cd);
    EXPECT_FALSE(coral->AttackingEnemy()) << "strangers stay out of fights";
}

TEST_F(HerdGameTest, AProvocationDuringAFightRenewsItAgainstTheFirstEnemy) {
    ASSERT_NO_FATAL_FAILURE(StartGame("0", 1, 0));
    Ally* azure = Whale(0);
    NPCBehaviour* first = Shark(whale_->position() + engine::Vector3{-20, -5, 30});
    NPCBehaviour* second = Shark(whale_->position() + engine::Vector3{20, -5, 30});
    Step(1);
    const int32_t full = first->HP();

    whale_->TakeDamege(1, first);
    EXPECT_EQ(first->HP(), full - azure->damage);
    StepSeconds(2.0f, kFrame);
    // Makes sure the fight timer has clearly run down. Otherwise the full value checked at the end
    // could be left from the first provocation.
    ASSERT_LT(azure->current_agrro_time, azure->agrro_time - 1.0f);
    const int32_t first_hp = first->HP();

    whale_->TakeDamege(1, second);
    // The second provocation brings a blow and a full timer, but the enemy stays the one already
    // held, so the blow falls on the first shark.
    EXPECT_EQ(first->HP(), first_hp - azure->damage) << "one blow for the old enemy";
    EXPECT_EQ(second->HP(), full) << "the new creature is ignored";
    EXPECT_EQ(azure->enemy.get(), first);
    EXPECT_FLOAT_EQ(azure->current_agrro_time, azure->agrro_time);
}

TEST_F(HerdGameTest, WhenTheFightCoolsDownTheMemberReturnsToItsFollowPointAtOnce) {
    ASSERT_NO_FATAL_FAILURE(StartGame("0", 1, 0));
    Ally* azure = Whale(0);
    NPCBehaviour* shark = Shark(whale_->position() + engine::Vector3{0, -5, 200});
    Step(1);
    whale_->TakeDamege(1, shark);

    int frames = 0;
    // The limit, about 16.7 seconds of game time, ends the loop if the fight never cools down; the
    // checks after it then fail. Target and animator are tested on every fighting frame, so
    // neither may change before the enemy is dropped.
    while (azure->AttackingEnemy() && frames < 1000) {
        ASSERT_TRUE(azure->anim->GetBool("Agrro"));
        ASSERT_EQ(azure->target.get(), shark->transform());
        Step(1, kFrame);
        ++frames;
    }
    // The frame the enemy is dropped, the follow point and the calm animator come with it.
    EXPECT_EQ(azure->target.get(), azure->followTarget.get());
    EXPECT_FALSE(azure->anim->GetBool("Agrro"));
    const float fought = static_cast<float>(frames) * kFrame;
    EXPECT_GE(fought, azure->agrro_time);
    // Allows three frames, 0.05 seconds, for the timer to pass zero and the drop to be noticed.
    EXPECT_LE(fought, azure->agrro_time + 3.0f * kFrame);
}

TEST_F(HerdGameTest, TheAttackAnimationLandsBlowsOnlyOnAnEnemy) {
    ASSERT_NO_FATAL_FAILURE(StartGame("0", 1, 0));
    Ally* azure = Whale(0);
    // The relay's first action is the herd member's blow.
    ASSERT_EQ(azure->anim_event->MethodsToCall.size(), 1u);
    NPCBehaviour* shark = Shark(whale_->position() + engine::Vector3{0, -5, 60});
    Step(1);
    const int32_t full = shark->HP();
    // Calls the relay as the attack clip would. With no enemy the blow must do nothing, since the
    // clip may play outside a fight.
    azure->anim_event->Method1();
    EXPECT_EQ(shark->HP(), full) << "no enemy yet";

    whale_->TakeDamege(1, shark);
    // Cleared so that the full cooldown checked below can only come from the animation's blow, not
    // from the provocation.
    azure->current_attack_cd = 0.0f;
    azure->anim_event->Method1();
    // Two blows: one from the provocation and one from the animation.
    EXPECT_EQ(shark->HP(), full - 2 * azure->damage);
    EXPECT_FLOAT_EQ(azure->current_attack_cd, azure->attack_cd);
}

TEST_F(HerdGameTest, AMemberBesideItsEnemyKeepsBitingThroughItsAnimation) {
    ASSERT_NO_FATAL_FAILURE(StartGame("0", 1, 0));
    Ally* azure = Whale(0);
    const engine::Vector3 at = whale_->position() + engine::Vector3{0, -10, 60};
    azure->transform()->SetPosition(at);
    NPCBehaviour* shark = Shark(at + engine::Vector3{0, 0, 3.5f});
    Step(1);
    whale_->TakeDamege(1, shark);
    const int32_t after_provocation = shark->HP();
    // Keep the fight going without further provocations.
    for (int i = 0; i < 5; ++i) {
        // Refilled each second so the fight outlasts the five seconds. The test never calls the
        // relay itself, so further damage has to come from the running game.
        azure->current_agrro_time = azure->agrro_time;
        StepSeconds(1.0f, kFrame);
    }
    EXPECT_LE(shark->HP(), after_provocation - 2 * azure->damage);
}

// ---- Following ------------------------------------------------------------------------------

struct RangeCase {
    const char* name;
    bool agressive;  // the enemy attacks on sight: the tighter attack range applies
    float distance;
    bool out_of_range;
};
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class HerdRangeTest : public HerdGameTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(HerdRangeTest, TheWantedClosenessDependsOnTheEnemy) {
    const RangeCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartGame("0", 1, 0));
    Ally* azure = Whale(0);
    // The distance must fall between the two ranges or the cases could not differ. At 4.5 the
    // square is 20.25: beyond the attack range, within the follow range.
    ASSERT_LT(azure->attack_range_sqr, c.distance * c.distance);
    ASSERT_GE(azure->follow_range_sqr, c.distance * c.distance);
    const engine::Vector3 at = whale_->position() + engine::Vector3{0, -10, 60};
    azure->transform()->SetPosition(at);
    NPCBehaviour* shark = Shark(at + engine::Vector3{c.distance, 0, 0}, c.agressive);
    Step(1);
    whale_->TakeDamege(1, shark);
    StepSeconds(1.05f, kFrame);  // the first range check after the provocation
    EXPECT_EQ(azure->out_of_range, c.out_of_range);
    // The animator's flag is the opposite of out_of_range and has to change along with it.
    EXPECT_EQ(azure->anim->GetBool("InterractRange"), !c.out_of_range);
}

INSTANTIATE_TEST_SUITE_P(Enemies, HerdRangeTest,
                         ::testing::Values(RangeCase{"AttacksOnSight", true, 4.5f, true},
                                           RangeCase{"Peaceful", false, 4.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HerdGameTest, AFarMemberSwimsToItsFollowPoint) {
    ASSERT_NO_FATAL_FAILURE(StartGame("0", 1, 0));
    Ally* azure = Whale(0);
    const engine::Vector3 point = azure->followTarget->position();
    // About 42.8 units from the follow point, so the final check wants the member within about
    // 14.3. The follow point is read again there, since it may have moved meanwhile.
    azure->transform()->SetPosition(point + engine::Vector3{30, -6, -30});
    const float start = (azure->transform()->position() - point).magnitude();
    StepSeconds(1.1f, kFrame);
    EXPECT_TRUE(azure->out_of_range);
    EXPECT_FALSE(azure->anim->GetBool("InterractRange"));
    StepSeconds(15.0f, kFrame);
    const float now =
        (azure->transform()->position() - azure->followTarget->position()).magnitude();
    EXPECT_LT(now, start / 3.0f);
}

struct GravityCase {
    const char* name;
    bool member;
    // The limit itself counts as near the surface: -2.5 turns gravity on and -3 does not.
    float height;  // the water surface is at 0
    bool gravity;
};
void PrintTo(const GravityCase& c, std::ostream* os) {
    *os << c.name;
}

class HerdGravityTest : public HerdGameTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(HerdGravityTest, NearTheSurfaceAMemberFallsBackIntoTheWater) {
    const GravityCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartGame(c.member ? "0" : "", c.member ? 1 : 0, 0));
    Ally* azure = Whale(0);
    Step(2, 0.02f);  // the first frame sets the follow point
    // Starts from a known state, so gravity found on afterwards was turned on by the step below.
    azure->rigidThis->useGravity = false;
    engine::Vector3 at = azure->transform()->position();
    at.y = c.height;
    azure->transform()->SetPosition(at);
    // Set by hand so that the jump to the new height cannot influence the result through the range
    // state.
    azure->out_of_range = false;
    Step(1, 0.025f);  // one physics step
    EXPECT_EQ(azure->rigidThis.get(), azure->gameObject()->GetComponent<engine::Rigidbody>());
    // The stranger at -1 is above the limit and still gets no gravity, so the rule holds for
    // members only.
    EXPECT_EQ(azure->rigidThis->useGravity, c.gravity);
}

INSTANTIATE_TEST_SUITE_P(Heights, HerdGravityTest,
                         ::testing::Values(GravityCase{"AboveTheSurface", true, 1.0f, true},
                                           GravityCase{"AtTheLimit", true, -2.5f, true},
                                           GravityCase{"BelowTheLimit", true, -3.0f, false},
                                           GravityCase{"StrangerNearTheSurface", false, -1.0f,
                                                       false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
