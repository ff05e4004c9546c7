// For the creature benches: the real game scene with a sea raised to `count` live creatures at
// once, through the population's own Spawn (its max_objects set to the count), then a second of
// play so that timers, first walks and the pool have settled. "Swimmers" puts only creatures that
// swim about and never attack over every sea surface (turtles and squids), so each does the full
// per-creature work and the whale lives through the run; otherwise the scene's own mix stays.
#pragma once

#include <malloc.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "bench/creatures/GameInProgress.h"
#include "creatures/BotController.h"
#include "engine/math/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameLoop.h"
#include "monetisation/LocalAdService.h"

namespace pelagic::bench {

// One frame carries exactly one physics step.
constexpr float kCrowdDt = 0.02f;

// A fresh data folder under the system's temporary one holding a game past the first mission's
// tutorial, errors only in the log, and no house ads: every game scene after the first opens with
// a full-screen ad that holds the game paused for seconds, which left the frames measured of a
// second population mostly paused ones.
inline void UseFreshBenchData(const char* folder) {
    const auto data = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::DataFolder::Override(data);
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    LocalAdService::switchedOff = true;
    StoreGameInProgress();
}

// Empty on success, else what went wrong. `heap_used` gets the heap bytes the raising took
// (objects, components, physics, animators, routines).
inline std::string RaiseCrowd(int count, bool swimmers, size_t* heap_used = nullptr) {
    engine::FrameLoop::Reset();
    engine::Random::InitState(1);
    if (auto scene = engine::Scene::Get().LoadSceneNow("game"); !scene)
        return scene.error();
    engine::FrameLoop::Step(kCrowdDt, kCrowdDt);
    BotController* bots = BotController::Instance.get();
    if (bots == nullptr)
        return "no population controller";
    if (swimmers) {
        for (auto& [layer, set] : bots->botSetDictionary)
            set.keys = {"Turtle", "Squid"};
    }
    bots->max_objects = count;
    // Large blocks (a vector of thousands) are mapped apart from the heap's arena: both count.
    const auto heap_in_use = [] {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    const size_t heap_before = heap_in_use();
    for (int tries = 0; tries < count * 3 && static_cast<int>(bots->objects_spawned.size()) < count;
         ++tries)
        bots->Spawn();
    if (static_cast<int>(bots->objects_spawned.size()) < count)
        return "the sea did not fill";
    for (int i = 0; i < 50; ++i)
        engine::FrameLoop::Step(kCrowdDt, kCrowdDt);
    if (heap_used != nullptr)
        *heap_used = heap_in_use() - heap_before;
    return {};
}

}  // namespace pelagic::bench
