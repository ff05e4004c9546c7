// The sea population's cost: the real "game" scene run headless with 60, 1,000 and 5,000 live
// creatures around the whale, one frame (with its one physics step) at a time; beside it a
// bare loop doing the same per-creature math over plain arrays (turn toward a heading, swim
// forward, keep under the surface, squared distance to the whale). The Ratio runs interleave the
// two and report frame / bare loop; Arg 0 is the same scene with an empty sea, the cost of
// everything that is not the population.
//
// The population is raised for the bench only: the controller's max_objects is set to the count
// and the creatures are placed at once through its own Spawn. "Swimmers" puts only creatures
// that swim about and never attack over every sea surface (turtles and squids), so each of them
// does the full per-creature work and the whale lives through the run; "Real" keeps the scene's
// own mix of the reef the whale starts over (fish, which are eaten like food and do nothing,
// and turtles).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/creatures/Crowd.h"
#include "creatures/BotController.h"
#include "creatures/NPCBehaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "player/PlayerController.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kDt = pelagic::bench::kCrowdDt;

enum class Mix { Real, Swimmers };

// Heap bytes the last population took per creature, measured as it was raised.
double bytes_per_creature = 0.0;

// The game scene with `count` live creatures of `mix`; loaded again only when either changes.
pelagic::BotController* Populated(benchmark::State& state, int count, Mix mix) {
    static int loaded_count = -1;
    static Mix loaded_mix = Mix::Real;
    pelagic::BotController* bots = pelagic::BotController::Instance.get();
    if (bots != nullptr && loaded_count == count && loaded_mix == mix)
        return bots;

    static const bool once = [] {
        pelagic::bench::UseFreshBenchData("pelagic-bench-creatures");
        return true;
    }();
    (void)once;
    size_t heap_used = 0;
    if (const std::string error =
            pelagic::bench::RaiseCrowd(count, mix == Mix::Swimmers, &heap_used);
        !error.empty()) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    bots = pelagic::BotController::Instance.get();
    bytes_per_creature = count > 0 ? static_cast<double>(heap_used) / count : 0.0;
    loaded_count = count;
    loaded_mix = mix;
    return bots;
}

// The plain per-creature work of one physics step, over arrays.
struct BareSea {
    explicit BareSea(int n) {
        engine::Random::InitState(7);
        for (int i = 0; i < n; ++i) {
            pos.push_back({engine::Random::Range(-70.0f, 70.0f),
                           engine::Random::Range(-40.0f, -6.0f),
                           engine::Random::Range(-70.0f, 70.0f)});
            rot.push_back(engine::Quaternion::Euler(0, engine::Random::Range(0.0f, 360.0f), 0));
            heading.push_back(engine::Quaternion::Euler(0, engine::Random::Range(0.0f, 360.0f), 0));
            speed.push_back(engine::Random::Range(0.0f, 3.0f));
            turn.push_back(2.0f);
            dist_sqr.push_back(0.0f);
        }
    }
    void Step(const engine::Vector3& whale, float water_level) {
        const size_t n = pos.size();
        for (size_t i = 0; i < n; ++i) {
            rot[i] = engine::Quaternion::Slerp(rot[i], heading[i], kDt * turn[i]);
            pos[i] = pos[i] + rot[i] * engine::Vector3::forward * (speed[i] * kDt);
            pos[i].y = std::min(pos[i].y, water_level - 5.0f);
            dist_sqr[i] = (pos[i] - whale).sqrMagnitude();
        }
        benchmark::DoNotOptimize(dist_sqr.data());
        benchmark::ClobberMemory();
    }
    std::vector<engine::Vector3> pos;
    std::vector<engine::Quaternion> rot, heading;
    std::vector<float> speed, turn, dist_sqr;
};

// A frame measured with the game paused (a screen up, the whale dead) is not a population frame.
bool Running(benchmark::State& state) {
    if (engine::Time::timeScale == 1.0f)
        return true;
    state.SkipWithError("the game paused during the measured frames");
    return false;
}

void Live(benchmark::State& state, pelagic::BotController* bots) {
    state.counters["creatures"] = static_cast<double>(bots->objects_spawned.size());
    if (bytes_per_creature > 0.0)
        state.counters["bytes_per_creature"] = bytes_per_creature;
}

void FrameBench(benchmark::State& state, Mix mix) {
    const int count = static_cast<int>(state.range(0));
    pelagic::BotController* bots = Populated(state, count, mix);
    if (bots == nullptr)
        return;
    for (auto _ : state) {
        engine::FrameLoop::Step(kDt, kDt);
        if (!Running(state))
            return;
    }
    Live(state, bots);
}

void BM_PopulationFrameSwimmers(benchmark::State& state) {
    FrameBench(state, Mix::Swimmers);
}
BENCHMARK(BM_PopulationFrameSwimmers)
    ->Arg(0)
    ->Arg(60)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

void BM_PopulationFrameReal(benchmark::State& state) {
    FrameBench(state, Mix::Real);
}
BENCHMARK(BM_PopulationFrameReal)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_BareCreatureMath(benchmark::State& state) {
    BareSea sea(static_cast<int>(state.range(0)));
    const engine::Vector3 whale(0, -1.5f, 0);
    for (auto _ : state)
        sea.Step(whale, 0.0f);
}
BENCHMARK(BM_BareCreatureMath)->Arg(60)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Frame and bare loop interleaved, so both see the same machine state; reports frame / bare.
void BM_PopulationRatio(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    pelagic::BotController* bots = Populated(state, count, Mix::Swimmers);
    if (bots == nullptr)
        return;
    BareSea sea(count);
    const engine::Vector3 whale(0, -1.5f, 0);
    double frame_s = 0, bare_s = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine::FrameLoop::Step(kDt, kDt);
        const auto t1 = Clock::now();
        sea.Step(whale, 0.0f);
        const auto t2 = Clock::now();
        frame_s += std::chrono::duration<double>(t1 - t0).count();
        bare_s += std::chrono::duration<double>(t2 - t1).count();
        if (!Running(state))
            return;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frame_s / n * 1e3;
    state.counters["bare_ms"] = bare_s / n * 1e3;
    state.counters["ratio"] = frame_s / std::max(bare_s, 1e-12);
    Live(state, bots);
}
BENCHMARK(BM_PopulationRatio)
    ->Arg(60)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
