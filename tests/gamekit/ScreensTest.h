// Fixture for suites that walk the game's scenes the way a player does (menu, intro, game): the
// game-scene fixture with the first mission's tutorial on, as a player's window has it, and the
// menu's cross-promotion banner counted as shown for the run, so a menu never starts a download
// in a test.
#pragma once

#include <string>

#include "engine/time/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "monetisation/CrossPromoData.h"
#include "tests/gamekit/GameSceneTest.h"

namespace pelagic::testing {

class ScreensTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        CrossPromoData::isCrossShowed = true;
        TutorialController::shownOnFirstMission = true;
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        CrossPromoData::isCrossShowed = false;
        engine::Canvas::uiScale = 1.0f;  // the settings screen's tests change it
    }

    // Loads the scene and steps its first frame, as the player first sees it.
    void OpenScene(const std::string& name) {
        auto loaded = engine::Scene::Get().LoadSceneNow(name);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        engine::FrameLoop::Step(1.0f / 60.0f, 1.0f / 60.0f);
    }
    const std::string& SceneName() const { return engine::Scene::Get().name(); }
};

}  // namespace pelagic::testing
