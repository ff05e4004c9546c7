#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/StaticData.h"
#include "engine/platform/DataFolder.h"
#include "engine/runner/HeadlessRunner.h"
#include "quests/TutorialController.h"
#include "tests/testkit/GameTest.h"

namespace {

// Two runs of the real game with the same seed and script play the same game: the whale, the
// creatures the population spawned, the physics and the progress store all end the same.
class GameDeterminism : public engine::testing::GameTest {
protected:
    void TearDown() override {
        GameTest::TearDown();
        pelagic::TutorialController::shownOnFirstMission = true;
    }

    int runs_ = 0;

    std::string Play(uint32_t seed) {
        engine::HeadlessOptions options;
        options.scene = "game";
        options.seed = seed;
        options.frames = 900;
        options.quiet = true;
        options.script_file = std::string(PELAGIC_TEST_FIXTURES) + "/scripts/swim.json";
        options.dump_state_file =
            (dataDir() / ("state-" + std::to_string(runs_ + 1) + ".json")).string();
        // Every run starts as a fresh process would: no objects that survived an earlier scene
        // (the ads manager does), no saved progress, no play time waiting to be saved.
        engine::Scene::Get().Clear();
        // A folder of its own per run: the progress store stays open on its file, so emptying
        // one folder under it would leave the last run's progress in its table.
        const std::filesystem::path folder = dataDir() / ("run-" + std::to_string(++runs_));
        std::filesystem::create_directories(folder);
        engine::DataFolder::Override(folder);
        pelagic::StaticData::sessionDuration = 0.0f;  // play time not yet saved
        // As the binary's headless runs: the script plays from the first frame, no tutorial.
        pelagic::TutorialController::shownOnFirstMission = false;
        auto result = engine::HeadlessRunner(options).Run();
        EXPECT_TRUE(result.ok()) << result.error();
        std::ifstream in(options.dump_state_file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(GameDeterminism, SameSeedAndScriptGiveTheSameBytesAndAnotherSeedDoesNot) {
    const std::string first = Play(11);
    const std::string second = Play(11);
    ASSERT_GT(first.size(), 1000u);
    EXPECT_TRUE(first == second) << "two runs with seed 11 differ";
    EXPECT_FALSE(first == Play(12)) << "the seed does not reach the game";
}

}  // namespace
