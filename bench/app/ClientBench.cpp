// Frames of the "game" scene at 1280x720 drawn offscreen on the software renderer (Mesa's
// llvmpipe under SDL_VIDEODRIVER=offscreen): the game's own frame, the drawing, and both.
// Drawing ends with glFinish so the software renderer's work is inside the measurement; times
// are wall-clock (llvmpipe draws on threads of its own). The Crowd60 runs repeat the three with
// the population raised to 60 creatures and report the simulation's share of the whole frame;
// they run 600 frames each (ten game seconds), so the whale is still alive and swimming.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/Client.h"
#include "app/DevOverlay.h"
#include "app/Renderer.h"
#include "engine/math/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameLoop.h"
#include "quests/TutorialController.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kCrowd = 60;

// The client and the loaded game scene, made once for every benchmark.
pelagic_app::Client* GameClient(benchmark::State& state) {
    static pelagic_app::Client* client = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const auto data = std::filesystem::temp_directory_path() / "pelagic-bench-client";
        std::filesystem::create_directories(data);
        engine::DataFolder::Override(data);
        // The frames measured are play: a first start's tutorial would hold the game paused.
        pelagic::TutorialController::shownOnFirstMission = false;
        pelagic_app::WindowOptions wo;
        wo.width = kWidth;
        wo.height = kHeight;
        wo.hidden = true;
        wo.vsync = false;
        auto opened = pelagic_app::Client::Open(wo);
        if (!opened)
            return static_cast<pelagic_app::Client*>(nullptr);
        engine::FrameLoop::Reset();
        engine::Random::InitState(1);
        if (!engine::Scene::Get().LoadSceneNow("game"))
            return static_cast<pelagic_app::Client*>(nullptr);
        return opened.value().release();
    }();
    if (client == nullptr)
        state.SkipWithError("no OpenGL context or no game scene");
    return client;
}

void Finish(benchmark::State& state, int frames) {
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

void BM_GameFrameSimulate(benchmark::State& state) {
    pelagic_app::Client* client = GameClient(state);
    if (client == nullptr)
        return;
    int frames = 0;
    for (auto _ : state) {
        client->Step(kDt);
        ++frames;
    }
    Finish(state, frames);
}
BENCHMARK(BM_GameFrameSimulate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameFrameDraw(benchmark::State& state) {
    pelagic_app::Client* client = GameClient(state);
    if (client == nullptr)
        return;
    int frames = 0;
    for (auto _ : state) {
        client->DrawOffscreen(kWidth, kHeight);
        glFinish();
        ++frames;
    }
    state.counters["triangles"] = client->renderer().stats().triangles;
    Finish(state, frames);
}
BENCHMARK(BM_GameFrameDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameFrameWhole(benchmark::State& state) {
    pelagic_app::Client* client = GameClient(state);
    if (client == nullptr)
        return;
    int frames = 0;
    for (auto _ : state) {
        client->Step(kDt);
        client->DrawOffscreen(kWidth, kHeight);
        glFinish();
        ++frames;
    }
    Finish(state, frames);
}
BENCHMARK(BM_GameFrameWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scene with the population raised to 60 creatures (the BotController's max_objects
// through the script hook the screenshot scripts use), stepped until that many live.
pelagic_app::Client* CrowdClient(benchmark::State& state) {
    pelagic_app::Client* client = GameClient(state);
    static bool crowded = false;
    if (client == nullptr || crowded)
        return client;
    crowded = true;
    // A fresh run: the earlier benchmarks' hundreds of thousands of frames starve the whale.
    engine::FrameLoop::Reset();
    engine::Random::InitState(1);
    if (!engine::Scene::Get().LoadSceneNow("game")) {
        state.SkipWithError("no game scene");
        return nullptr;
    }
    const nlohmann::json raises[] = {
        {{"frame", 0}, {"set", "Population:BotController.max_objects"}, {"value", kCrowd}},
        {{"frame", 0}, {"set", "Population:BotController.respawn_cd"}, {"value", 0.05}}};
    for (const nlohmann::json& set : raises) {
        if (auto r = engine::HeadlessRunner::RunAction(set, 0); !r) {
            state.SkipWithError(r.error().c_str());
            return nullptr;
        }
    }
    for (int frame = 0; frame < 60 * 120 && pelagic_app::CountLiveCreatures() < kCrowd; ++frame)
        client->Step(kDt);
    return client;
}

void Crowd(benchmark::State& state, bool simulate, bool draw) {
    pelagic_app::Client* client = CrowdClient(state);
    if (client == nullptr)
        return;
    int frames = 0;
    double simulated = 0, drawn = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (simulate)
            client->Step(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        if (draw) {
            client->DrawOffscreen(kWidth, kHeight);
            glFinish();
        }
        const auto t2 = std::chrono::steady_clock::now();
        simulated += std::chrono::duration<double>(t1 - t0).count();
        drawn += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
    }
    state.counters["creatures"] = pelagic_app::CountLiveCreatures();
    state.counters["meshes"] = client->renderer().stats().meshes;
    if (simulate && draw)
        state.counters["sim_share"] = simulated / std::max(1e-9, simulated + drawn);
    Finish(state, frames);
}

void BM_Crowd60Simulate(benchmark::State& state) {
    Crowd(state, true, false);
}
BENCHMARK(BM_Crowd60Simulate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

void BM_Crowd60Draw(benchmark::State& state) {
    Crowd(state, false, true);
}
BENCHMARK(BM_Crowd60Draw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

void BM_Crowd60Whole(benchmark::State& state) {
    Crowd(state, true, true);
}
BENCHMARK(BM_Crowd60Whole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
