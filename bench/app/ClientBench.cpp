// Frames of the "game" scene at 1280x720 drawn offscreen on the software renderer (Mesa's
// llvmpipe under SDL_VIDEODRIVER=offscreen): the game's own frame, the drawing, and both.
// Drawing ends with glFinish so the software renderer's work is inside the measurement; times
// are wall-clock (llvmpipe draws on threads of its own).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/Client.h"
#include "app/Renderer.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Random.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameLoop.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kDt = 1.0f / 60.0f;

// The client and the loaded game scene, made once for every benchmark.
pelagic_app::Client* GameClient(benchmark::State& state) {
    static pelagic_app::Client* client = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const auto data = std::filesystem::temp_directory_path() / "pelagic-bench-client";
        std::filesystem::create_directories(data);
        engine::DataFolder::Override(data);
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

}  // namespace

BENCHMARK_MAIN();
