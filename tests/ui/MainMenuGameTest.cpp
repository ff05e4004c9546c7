// The main-menu window of the game scene (statistics, map, upgrades, inventory) and the HUD's
// radar, in the real game scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StaticData.h"
#include "creatures/BotController.h"
#include "creatures/NPCBehaviour.h"
#include "creatures/Radar.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/gamekit/ScreensTest.h"
#include "tests/testkit/UiTestHelpers.h"
#include "ui/StatisticBox.h"

namespace pelagic {
namespace {

using engine::testing::Tap;

// Each test begins in a newly started game scene with one frame already run. The tests open the
// window as a player does, by tapping the avatar button, and address objects by their
// slash-separated scene paths.
class MainMenuGameTest : public testing::ScreensTest {
protected:
    // The assertion around the scene start returns from here on failure, so no frame is stepped on
    // a scene that did not load.
    void SetUp() override {
        ScreensTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartGameScene());
        Step();
    }
    // An object counts as shown only if its parents are active too. A path that finds nothing also
    // gives false, so a check that something is hidden passes on a misspelt path as well; pair it
    // with a check that the same path is shown at another moment.
    bool Shown(const std::string& path) const {
        engine::GameObject* o = Find(path);
        return o != nullptr && o->activeInHierarchy();
    }
    // The result of Get is dereferenced unchecked, so `name` has to be a label on the statistics
    // page.
    std::string Line(const std::string& name) const {
        return Get<engine::Text>("MainMenu/Window/Frame/Statistics/" + name)->text;
    }
};

TEST_F(MainMenuGameTest, TheAvatarOpensTheWindowPausedAndEachTabShowsItsPage) {
    ASSERT_TRUE(Tap("MainMenu/AvatarButton"));
    EXPECT_TRUE(Shown("MainMenu/Window"));
    // A time scale of 0 is the pause: frames still run, but game time stands still.
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(Shown("MainMenu/Window/Frame/Statistics"));
    struct Case {
        const char* tab;
        const char* page;
    };
    // The statistics page is already open at this point, so its tab comes last: that way the tap
    // has to bring the page back rather than find it there.
    const Case cases[] = {{"MapTab", "MainMenu/Window/Frame/Map"},
                          {"UpgradesTab", "Items/Shop"},
                          {"InventoryTab", "Items/InventoryPanel"},
                          {"StatisticsTab", "MainMenu/Window/Frame/Statistics"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(Tap(std::string("MainMenu/Window/Tabs/") + c.tab));
        // Looks at the four pages after each tap, so a page left open beside the chosen one fails
        // too. Comparing the char pointers is enough, because both come from the same array and
        // are equal only for the same row.
        for (const Case& other : cases)
            EXPECT_EQ(Shown(other.page), other.page == c.page) << other.page;
    }
    // The blocker keeps a tap beside the window off the HUD below it.
    ASSERT_TRUE(Tap("HUD/JumpButton"));
    // A tap beside the window does not close it either.
    EXPECT_TRUE(Shown("MainMenu/Window"));
    ASSERT_TRUE(Tap("MainMenu/Window/Frame/CloseButton"));
    EXPECT_FALSE(Shown("MainMenu/Window"));
    // The shop page sits under Items and not under the window, so a hidden window does not by
    // itself prove that the shop is hidden.
    EXPECT_FALSE(Shown("Items/Shop"));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

// Runs one frame with the key down and one with it up. Without the second frame, two calls in a
// row with the same key would look like one long hold instead of two presses.
void Press(engine::Key key) {
    engine::InputFeed::SetKey(key, true);
    engine::FrameLoop::Step(1.0f / 60.0f, 1.0f / 60.0f);
    engine::InputFeed::SetKey(key, false);
    engine::FrameLoop::Step(1.0f / 60.0f, 1.0f / 60.0f);
}

TEST_F(MainMenuGameTest, TheWindowWorksFromTheKeyboard) {
    using engine::Key;
    ASSERT_TRUE(Tap("MainMenu/AvatarButton"));
    ASSERT_TRUE(Shown("MainMenu/Window/Frame/Statistics"));
    auto* nav = Get<engine::FocusNavigator>("MainMenu/Window");
    ASSERT_NE(nav, nullptr);
    Press(Key::RightArrow);  // the first press focuses the statistics tab
    // Stops the test here if nothing has the focus, since the next line dereferences it.
    ASSERT_NE(nav->focused(), nullptr);
    EXPECT_EQ(nav->focused()->gameObject()->name, "StatisticsTab");
    Press(Key::RightArrow);
    ASSERT_NE(nav->focused(), nullptr);
    EXPECT_EQ(nav->focused()->gameObject()->name, "MapTab");
    // Moving the focus does not change the page; Return activates the focused tab.
    Press(Key::Return);
    EXPECT_TRUE(Shown("MainMenu/Window/Frame/Map"));
    EXPECT_FALSE(Shown("MainMenu/Window/Frame/Statistics"));
    Press(Key::LeftArrow);
    Press(Key::LeftArrow);  // past the statistics tab to Close
    ASSERT_NE(nav->focused(), nullptr);
    EXPECT_EQ(nav->focused()->gameObject()->name, "CloseButton");
    Press(Key::Escape);
    EXPECT_FALSE(Shown("MainMenu/Window"));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(engine::FocusNavigator::AnyLive());  // in play the d-pad dives again
}

TEST_F(MainMenuGameTest, TheOpenWindowKeepsTheShopAndBagShortcutsFromBeingPressed) {
    // The items' canvas is drawn above the window, so its shortcuts would sit over the blocker.
    const engine::Vector2 bag = engine::testing::ScreenCenter("Items/BagButton");
    // Both centres are taken while the buttons are still shown. The open window hides them, so the
    // taps below go to remembered screen points instead of to the buttons' paths.
    const engine::Vector2 shop = engine::testing::ScreenCenter("Items/ShopButton");
    ASSERT_TRUE(Tap("MainMenu/AvatarButton"));
    ASSERT_TRUE(Shown("MainMenu/Window/Frame/Statistics"));
    // A tap where a shortcut used to be must neither open its panel nor change the window's page.
    for (const engine::Vector2 at : {bag, shop}) {
        engine::testing::TapAt(at);
        EXPECT_FALSE(Shown("Items/InventoryPanel"));
        EXPECT_FALSE(Shown("Items/Shop"));
        EXPECT_TRUE(Shown("MainMenu/Window/Frame/Statistics"));
    }
    EXPECT_FALSE(Shown("Items/BagButton"));
    EXPECT_FALSE(Shown("Items/ShopButton"));
    // Closed, the shortcuts are back and work again.
    ASSERT_TRUE(Tap("MainMenu/Window/Frame/CloseButton"));
    ASSERT_TRUE(Tap("Items/BagButton"));
    EXPECT_TRUE(Shown("Items/InventoryPanel"));
}

TEST_F(MainMenuGameTest, TheCameraDistanceSettingMovesTheGameCameraAndIsHeldToItsRange) {
    // The camera hangs under the player, so its local position is its offset from the whale, and
    // the length of that offset is the camera distance.
    engine::Transform* camera = Find("Player/Main Camera")->transform();
    const engine::Vector3 usual = camera->localPosition;
    // With an offset near zero the scaled positions below would match whatever the setting did.
    ASSERT_GT(usual.magnitude(), 1.0f);
    ASSERT_TRUE(Tap("MainMenu/AvatarButton"));
    ASSERT_TRUE(Tap("MainMenu/Window/Frame/SettingsButton"));
    const std::string row = "Settings/Panel/Frame/Camera/";
    // The taps are meant to run past the upper end, where further ones change nothing.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(Tap(row + "Up"));
    EXPECT_EQ(Get<engine::Text>(row + "Value")->text, "150 %") << "held to 150";
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("Settings.CameraDistance"), 150);
    Step();
    // The setting scales the whole offset and keeps its direction. An offset of (0, 2, -6) would
    // become (0, 3, -9) at 150 % and (0, 1.2, -3.6) at 60 %. The length of the difference checks
    // the three axes at once. The camera is given a frame to follow the setting before it is
    // measured.
    EXPECT_NEAR((camera->localPosition - usual * 1.5f).magnitude(), 0.0f, 1e-4f);
    // Goes from the upper end past the lower one, again with taps to spare.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Tap(row + "Down"));
    EXPECT_EQ(Get<engine::Text>(row + "Value")->text, "60 %") << "held to 60";
    Step();
    EXPECT_NEAR((camera->localPosition - usual * 0.6f).magnitude(), 0.0f, 1e-4f);
}

TEST_F(MainMenuGameTest, StatisticsShowTheLevelTheExperienceAndTheTimePlayed) {
    // The page reads these statics, so they are set before it is opened.
    StaticData::PlayerLevel = 1;
    StaticData::GoldTotal = 50;
    // Units are rounded down: 95 s is 1 whole minute and 3700 s is 1 whole hour. 25 hours also
    // reads 01, because the whole day is dropped and one hour is left.
    struct Case {
        int64_t seconds;
        const char* line;
    };
    // Play time has its largest unit below a day, at least two digits.
    for (Case c : {Case{5, "Survived: 05 seconds"}, Case{95, "Survived: 01 minutes"},
                   Case{3700, "Survived: 01 hours"}, Case{25 * 3600, "Survived: 01 hours"},
                   Case{36000, "Survived: 10 hours"}}) {
        SCOPED_TRACE(c.seconds);
        StaticData::secondsInGame = c.seconds;
        // Opening the page adds the session's time to the total, so the session is zeroed to leave
        // exactly c.seconds on show.
        StaticData::sessionDuration = 0.0f;
        // The window is closed and opened again each round so that the page writes its lines from
        // the new values.
        ASSERT_TRUE(Tap("MainMenu/AvatarButton"));
        EXPECT_EQ(Line("Survived"), c.line);
        ASSERT_TRUE(Tap("MainMenu/Window/Frame/CloseButton"));
    }
    ASSERT_TRUE(Tap("MainMenu/AvatarButton"));
    EXPECT_EQ(Line("Level"), "Level: 1");
    // The experience shown is GoldTotal, set to 50 at the start.
    EXPECT_EQ(Line("XP"), "XP: 50");
    EXPECT_EQ(Line("LevelUp"), "Level up: 100");
    EXPECT_EQ(Line("Health"), "Health: 100");
    // Opening the page saves, folding this run's play time into the stored total.
    StaticData::secondsInGame = 100;
    // 100 + 12.9 = 112.9 seconds, kept as 112 whole seconds. On the page that is 112 / 60 = 1
    // whole minute.
    StaticData::sessionDuration = 12.9f;
    // The page is already open here; tapping its own tab saves and rewrites the lines again.
    ASSERT_TRUE(Tap("MainMenu/Window/Tabs/StatisticsTab"));
    EXPECT_EQ(Line("Survived"), "Survived: 01 minutes");
    // The total is stored as a string, hence GetString and the quoted number.
    EXPECT_EQ(engine::KeyValueStore::Default().GetString("secondsInGame"), "112");
}

TEST_F(MainMenuGameTest, TheHerdShowsOneIconPerWhaleAndAHintWhileThereIsNone) {
    ASSERT_TRUE(Tap("MainMenu/AvatarButton"));
    const std::string page = "MainMenu/Window/Frame/Statistics/";
    EXPECT_TRUE(Shown(page + "HerdHint"));
    EXPECT_TRUE(Shown(page + "BabiesHint"));
    // The row is as wide as its icons, so an empty herd has no width at all.
    EXPECT_EQ(Get<engine::RectTransform>(page + "Herd")->sizeDelta.x, 0.0f);
    ASSERT_TRUE(Tap("MainMenu/Window/Frame/CloseButton"));
    // Two whales and one baby. The herd is changed while the window is closed, and opening it
    // again makes the page lay out the icons for the new numbers.
    StaticData::ally_info.Init(2, 1);
    ASSERT_TRUE(Tap("MainMenu/AvatarButton"));
    EXPECT_FALSE(Shown(page + "HerdHint"));
    EXPECT_FALSE(Shown(page + "BabiesHint"));
    // Two icons at 100 units each.
    EXPECT_EQ(Get<engine::RectTransform>(page + "Herd")->sizeDelta.x, 200.0f);
    EXPECT_TRUE(Shown(page + "Herd/Whale1"));
    // Icons are numbered from 0, so Whale1 is the second and last one in use and Whale2 would be a
    // third.
    EXPECT_FALSE(Shown(page + "Herd/Whale2"));
    EXPECT_TRUE(Shown(page + "Babies/Baby0"));
    EXPECT_FALSE(Shown(page + "Babies/Baby1"));
}

TEST_F(MainMenuGameTest, TheMapShowsTheWaterFromAboveWhileItIsOpen) {
    engine::Transform* water = Find("World/Water")->transform();
    // The negative height scale stands for the underwater look. It is set by hand so that the test
    // does not depend on where the whale happens to be.
    water->localScale.y = -1.0f;  // the whale is under water
    ASSERT_TRUE(Tap("MainMenu/AvatarButton"));
    ASSERT_TRUE(Tap("MainMenu/Window/Tabs/MapTab"));
    // Seen from above, the water needs its upright scale, whatever the whale's own view needs.
    EXPECT_EQ(water->localScale.y, 1.0f);
    EXPECT_TRUE(Shown("MainMenu/MapCamera"));
    ASSERT_TRUE(Tap("MainMenu/Window/Tabs/StatisticsTab"));
    EXPECT_EQ(water->localScale.y, -1.0f) << "the underwater look is back";
    EXPECT_FALSE(Shown("MainMenu/MapCamera"));
    // The map is opened a second time to leave it the other way, by closing the window instead of
    // changing the tab. Both ways have to give the water its scale back.
    ASSERT_TRUE(Tap("MainMenu/Window/Tabs/MapTab"));
    ASSERT_TRUE(Tap("MainMenu/Window/Frame/CloseButton"));
    EXPECT_EQ(water->localScale.y, -1.0f) << "closing the window closes the map";
}

// Runs the radar on real spawned creatures, but with game time stopped, so a creature's distance
// is the one the test gave it. Creature i of `npces` is drawn by dot i of `botColor`, and the
// tests rely on that shared index.
class RadarGameTest : public MainMenuGameTest {
protected:
    void SetUp() override {
        MainMenuGameTest::SetUp();
        StepSeconds(6.0f);               // the population spawns around the whale
        // Must come after the six seconds above, since the spawning needs game time. The radar
        // still redraws in each stepped frame while time stands still.
        engine::Time::timeScale = 0.0f;  // creatures stay where the test puts them
        Step();
        radar_ = Get<Radar>("MainMenu/Radar");
        // The tests place creatures 0, 1 and 2, so fewer than three would index past the end.
        ASSERT_GE(radar_->npces.size(), 3u);
    }
    NPCBehaviour* Creature(size_t i) const { return radar_->npces[i].get(); }
    // Puts creature `i` at `offset` from the whale.
    void Place(size_t i, engine::Vector3 offset) {
        // The offset is added to the whale's world position, so it is just what the radar measures
        // as the distance.
        const engine::Vector3 whale = Find("Player")->transform()->position();
        Creature(i)->transform()->SetPosition(whale + offset);
    }
    engine::Image* Dot(size_t i) const { return radar_->botColor[i].get(); }
    // Set by SetUp; the component belongs to the scene.
    Radar* radar_ = nullptr;
};

TEST_F(RadarGameTest, DrawsCreaturesCloserThanAboutSeventyUnitsCountingDepth) {
    // Sends the whole population about 707 units away first, so that only the creatures placed
    // afterwards can light a dot.
    for (size_t i = 0; i < radar_->npces.size(); ++i)
        Place(i, {500, 0, 500});
    Place(0, {0, -70, 0});
    Place(1, {0, -71, 0});
    // 42 * 42 + 56 * 56 = 4900, the square of 70, so this creature is as far off as the one 70
    // units below.
    Place(2, {42, 0, 56});  // 70 across the ground
    Step();
    // A creature out of range keeps its dot, which is only made transparent, so the tests read the
    // alpha. The radar compares squares: 4900 is still drawn and 71 * 71 = 5041 is not.
    EXPECT_EQ(Dot(0)->color.a, 1.0f) << "70 units below the whale";
    EXPECT_EQ(Dot(1)->color.a, 0.0f) << "71 units below the whale";
    EXPECT_EQ(Dot(2)->color.a, 1.0f);
    // The dot takes the creature's x and z offsets one to one. Height counts for the range but not
    // for the place on the radar.
    EXPECT_EQ(
        Find("MainMenu/Radar/Dots/Dot2")->GetComponent<engine::RectTransform>()->anchoredPosition,
        engine::Vector2(42, 56));
    EXPECT_EQ(Dot(3)->color.a, 0.0f) << "far away";
}

TEST_F(RadarGameTest, ACreatureInBothListsGetsTwoDotsAndDotsBeyondTheCreaturesStayHidden) {
    for (size_t i = 0; i < radar_->npces.size(); ++i)
        Place(i, {500, 0, 500});
    NPCBehaviour* both = Creature(0);
    Place(0, {5, 0, 5});
    // The creature is now in the quest list as well as among the spawned ones.
    radar_->questNPCes.emplace_back(both);  // as if it had been in the scene at load
    Step();
    size_t lit = 0;
    // Walks over the dots, not the creatures, so a dot lit without a creature would be counted
    // too.
    for (size_t i = 0; i < radar_->botColor.size(); ++i)
        lit += Dot(i)->color.a > 0.0f ? 1 : 0;
    EXPECT_EQ(lit, 2u);
    // Quest creatures are appended after the spawned ones, so the second dot for this creature is
    // the one at the last index in use.
    EXPECT_EQ(radar_->npces.back().get(), both);
    EXPECT_EQ(Dot(radar_->npces.size() - 1)->color.a, 1.0f);
    for (size_t i = radar_->npces.size(); i < radar_->botColor.size(); ++i)
        EXPECT_EQ(Dot(i)->color.a, 0.0f) << "dot " << i;
}

TEST_F(RadarGameTest, ColoursByHarmFirstThenAggressionWithShapesForTheColourBlind) {
    struct Case {
        int32_t damage;
        bool agressive;
        engine::Color colour;
        const char* shape;
    };
    // Damage is asked first: the first creature is aggressive but does no damage, and so is
    // harmless. Aggression only separates the two that do hurt.
    const Case cases[] = {{0, true, Radar::kHarmless, "circle"},
                          {5, false, Radar::kHurts, "triangle"},
                          {5, true, Radar::kAggressive, "square"}};
    for (size_t i = 0; i < radar_->npces.size(); ++i)
        Place(i, {500, 0, 500});
    for (size_t i = 0; i < 3; ++i) {
        Creature(i)->damage = cases[i].damage;
        Creature(i)->agressive = cases[i].agressive;
        // Puts them at (0, 10), (10, 10) and (20, 10), about 10, 14 and 22 units away and well
        // within range.
        Place(i, {10.0f * static_cast<float>(i), 0, 10});
    }
    // The switch is written straight to the store, and the radar follows it on the next frame.
    engine::KeyValueStore::Default().SetInt("Settings.RadarShapes", 1);
    Step();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].shape);
        EXPECT_EQ(Dot(i)->color, cases[i].colour);
        // The path alone could name the right shape with no sprite behind it.
        ASSERT_NE(Dot(i)->activeSprite(), nullptr);
        EXPECT_NE(Dot(i)->sprite.path.find(cases[i].shape), std::string::npos)
            << Dot(i)->sprite.path;
    }
    // Dot 2 was a square until now, so finding a circle there shows that the shape is taken back.
    engine::KeyValueStore::Default().SetInt("Settings.RadarShapes", 0);
    Step();
    EXPECT_NE(Dot(2)->sprite.path.find("circle"), std::string::npos) << "colours alone";
}

// The radar keeps its own copy of the population's list; every frame its dots must be the ones
// a list read afresh from the population gives, while creatures spawn, die, are taken back, are
// destroyed outright and swim in and out of range.
TEST_F(RadarGameTest, DotsMatchAListReadAfreshEachFrameWhileThePopulationChanges) {
    BotController* population = radar_->spawn_controller.get();
    ASSERT_NE(population, nullptr);
    // Builds the expected list from scratch: the spawned creatures without the null entries, then
    // the quest creatures, in the order the radar uses. A radar list that missed a change shifts
    // the later dots, and the comparison by index shows it.
    const auto expect_fresh_dots = [&](int frame) {
        SCOPED_TRACE(frame);
        std::vector<NPCBehaviour*> fresh;
        for (NPCBehaviour* npc : population->GetSpawnedObjects()) {
            if (npc != nullptr)
                fresh.push_back(npc);
        }
        for (const auto& quest : radar_->questNPCes) {
            if (quest)
                fresh.push_back(quest.get());
        }
        const engine::Vector3 whale = Find("Player")->transform()->position();
        for (size_t i = 0; i < radar_->radarObjects.size(); ++i) {
            engine::Image* dot = Dot(i);
            // Dots past the end of the list must be transparent, or a creature that has gone would
            // leave its dot behind.
            if (i >= fresh.size()) {
                EXPECT_EQ(dot->color.a, 0.0f) << "dot " << i << " has no creature";
                continue;
            }
            const engine::Vector3 d = fresh[i]->transform()->position() - whale;
            // Range is asked first, then damage, then aggression. `calpha` is the colour of a dot
            // that is out of range.
            const engine::Color want = d.sqrMagnitude() >= Radar::kRangeSqr ? radar_->calpha
                                       : fresh[i]->damage < 1               ? Radar::kHarmless
                                       : fresh[i]->agressive                ? Radar::kAggressive
                                                                            : Radar::kHurts;
            EXPECT_EQ(dot->color, want) << "dot " << i;
            // The position is compared for hidden dots too.
            EXPECT_EQ(
                radar_->radarObjects[i]->GetComponent<engine::RectTransform>()->anchoredPosition,
                engine::Vector2(d.x, d.z))
                << "dot " << i;
        }
    };
    const auto whale_at = [&] { return Find("Player")->transform()->position(); };
    size_t changes = 0;
    for (int frame = 0; frame < 120; ++frame) {
        // A copy, because the calls below change the population's list. It is read again each
        // frame, so no pointer is kept past the frame in which its creature may go.
        const std::vector<NPCBehaviour*> live = population->GetSpawnedObjects();
        const size_t n = live.size();
        // Six frames make one round, and 120 frames make 20 rounds: two spawns, a death, a
        // removal, an outright destruction and a move.
        switch (frame % 6) {
            case 0:
            case 5:
                population->Spawn();
                break;
            case 1:
                if (n > 1)
                    population->OnNPCDie(live[n / 2]);
                break;
            case 2:
                if (n > 0)
                    population->OnNPCDestroy(live[0]);
                break;
            case 3:
                if (n > 2 && live[1] != nullptr) {
                    // Gone at the end of this frame, still listed by the population after it.
                    engine::Destroy(live[1]->gameObject());
                    // This extra frame carries out the destruction, so the radar has to cope with
                    // the entry that remains.
                    Step();
                }
                break;
            case 4:
                // Creatures with an even index go 20 + frame units ahead: 24 at frame 4 and 66 at
                // frame 46, both in range, but 72 at frame 52 and out of it. Those with an odd
                // index go 300 units away.
                for (size_t i = 0; i < n; ++i) {
                    if (live[i] != nullptr)
                        live[i]->transform()->SetPosition(
                            whale_at() +
                            (i % 2 == 0 ? engine::Vector3(0, 0, 20.0f + static_cast<float>(frame))
                                        : engine::Vector3(300, 0, 0)));
                }
                break;
        }
        // Counts the frames that changed the length of the list. If the calls above did nothing,
        // the dots would match without proving anything, hence the minimum after the loop.
        changes += population->GetSpawnedObjects().size() != n ? 1 : 0;
        Step();
        expect_fresh_dots(frame);
    }
    EXPECT_GT(changes, 20u) << "the list should have changed under the radar";
}

}  // namespace
}  // namespace pelagic
