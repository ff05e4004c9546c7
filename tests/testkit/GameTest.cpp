/*
 * Puts each test in a known state and drives frames by hand. SetUp empties the scene, resets the
 * global engine state, then creates a folder for this test alone and points DataFolder at it;
 * TearDown clears the scene, drops the override and deletes the folder. Step feeds one frame
 * length to both of FrameLoop's clocks.
 */
#include "tests/testkit/GameTest.h"

#include <unistd.h>

#include "engine/math/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Http.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Shutdown.h"
#include "engine/time/FrameLoop.h"
#include "tests/testkit/UiTestHelpers.h"

namespace engine::testing {

void GameTest::SetUp() {
    Scene::Get().Clear();
    FrameLoop::Reset();
    ResetUiInput();
    Random::InitState(1);
    Log::ClearLines();
    Log::SetPrintLevel(LogLevel::Warning);
    KeyValueStore::SetOpenPatience({});
    Shutdown::ClearStopRequest();
    Shutdown::SetFinalSave({});
    Http::AllowPrivateHosts(false);
    Http::SetReplaying(false);
    Http::SetReplyListener({});
    Http::ResetRequests();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterized tests have slashes in their names, which would turn one folder into nested
    // ones.
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    data_dir_ = std::filesystem::temp_directory_path() /
                ("pelagic-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(data_dir_);
    std::filesystem::create_directories(data_dir_);
    DataFolder::Override(data_dir_);
}

void GameTest::TearDown() {
    Scene::Get().Clear();
    FrameLoop::Reset();
    DataFolder::Override({});
    // With an error code, remove_all does not throw, so a failed cleanup does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(data_dir_, ec);
}

void GameTest::LoadScene(const std::string& json_text, const std::string& file) {
    // ASSERT_TRUE leaves only this function; a caller that must stop wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    auto result = TryLoadScene(json_text, file);
    ASSERT_TRUE(result.ok()) << result.error();
}

Result<void> GameTest::TryLoadScene(const std::string& json_text, const std::string& file) {
    return Scene::Get().LoadSceneFromText(json_text, file);
}

void GameTest::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        FrameLoop::Step(dt, dt);
}

void GameTest::StepSeconds(float seconds, float dt) {
    // Rounds to the nearest frame: 0.5 s at 1/60 gives 30, while 0.005 s gives none.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    Step(frames, dt);
}

GameObject* GameTest::Find(const std::string& path) const {
    return Scene::Get().FindPath(path);
}

bool GameTest::LogContains(const std::string& text) const {
    return Log::Contains(text);
}

}  // namespace engine::testing
