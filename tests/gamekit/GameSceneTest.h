// Fixture for suites that start the real game scene: a scripted ad service stands in for the
// network one for the whole test and is removed afterwards, so no test leaves its service behind
// for the next; the first mission's tutorial stays shut unless a suite opens it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/scene/Scene.h"
#include "monetisation/AdMediationSdk.h"
#include "monetisation/ScriptedAdSdk.h"
#include "quests/TutorialController.h"
#include "tests/gamekit/GameInProgress.h"
#include "tests/testkit/GameTest.h"

namespace pelagic::testing {

class GameSceneTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AdMediationSdk::Install(std::make_unique<ScriptedAdSdk>());
        // As in scripted runs, a first start plays from its first frame; the tutorial's own
        // suites switch it back on.
        TutorialController::shownOnFirstMission = false;
    }
    void TearDown() override {
        GameTest::TearDown();
        AdMediationSdk::Install(nullptr);
        TutorialController::shownOnFirstMission = true;
    }

    // Opens the game scene over a saved game in progress holding `gold` (see
    // StoreGameInProgress); the test fails when the progress cannot be stored or the scene does
    // not load. Steps no frame.
    void StartGameScene(int32_t gold = 500) {
        ASSERT_NO_FATAL_FAILURE(StoreGameInProgress(gold));
        ASSERT_NO_FATAL_FAILURE(LoadGameScene());
    }
    // Opens the game scene over whatever the store holds now (a first start when it is empty).
    void LoadGameScene() {
        auto loaded = engine::Scene::Get().LoadSceneNow("game");
        ASSERT_TRUE(loaded.ok()) << loaded.error();
    }
};

}  // namespace pelagic::testing
