// The crowd frame over time: the game scene with COUNT live swimmers (raised as the population
// bench raises them), played for SECONDS of game time, printing each second's mean frame and
// whether the game ran all of it. A bench window of a few seconds can fall into a stretch that
// is cheaper or dearer than the rest; this shows the stretches.
//   crowd_timeline COUNT [SECONDS] [--warm FRAMES]
// With --warm, FRAMES frames are played first, and a run under callgrind counts only what comes
// after (start it with --instr-atstart=no): two builds of the same game are then compared by
// instructions and cache misses over the same frames, which the machine's timing noise does not
// touch, e.g. with the simulated last level the size of a core's L2:
//   valgrind --tool=callgrind --instr-atstart=no --cache-sim=yes --LL=1048576,16,64
//            crowd_timeline 5000 2 --warm 100
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define PELAGIC_COUNT_FROM_HERE()        \
    do {                                 \
        CALLGRIND_ZERO_STATS;            \
        CALLGRIND_START_INSTRUMENTATION; \
    } while (false)
#else
#define PELAGIC_COUNT_FROM_HERE() \
    do {                          \
    } while (false)
#endif

#include "bench/creatures/Crowd.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: crowd_timeline COUNT [SECONDS] [--warm FRAMES]\n");
    return 2;
}

// A whole positive number, or -1.
int Count(const char* text) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && n > 0 && n <= 1000000 ? static_cast<int>(n) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    int count = -1, seconds = 10, warm = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--warm" && i + 1 < argc) {
            warm = Count(argv[++i]);
            if (warm < 0)
                return Usage();
        } else if (count < 0) {
            count = Count(argv[i]);
            if (count < 0)
                return Usage();
        } else {
            seconds = Count(argv[i]);
            if (seconds < 0)
                return Usage();
        }
    }
    if (count < 0)
        return Usage();
    using Clock = std::chrono::steady_clock;
    constexpr float kDt = pelagic::bench::kCrowdDt;
    constexpr int kFramesPerSecond = 50;

    pelagic::bench::UseFreshBenchData("pelagic-crowd-timeline");
    if (const std::string error = pelagic::bench::RaiseCrowd(count, true); !error.empty()) {
        std::fprintf(stderr, "crowd_timeline: %s\n", error.c_str());
        return 1;
    }
    for (int i = 0; i < warm; ++i)
        engine::FrameLoop::Step(kDt, kDt);
    PELAGIC_COUNT_FROM_HERE();
    std::printf("%d live creatures, frames of %.2f s\n", count, static_cast<double>(kDt));
    for (int second = 1; second <= seconds; ++second) {
        bool ran = true;
        const auto t0 = Clock::now();
        for (int i = 0; i < kFramesPerSecond; ++i) {
            engine::FrameLoop::Step(kDt, kDt);
            ran = ran && engine::Time::timeScale == 1.0f;
        }
        const double ms =
            std::chrono::duration<double>(Clock::now() - t0).count() * 1e3 / kFramesPerSecond;
        std::printf("second %3d  frame %.3f ms%s\n", second, ms, ran ? "" : "  (game paused)");
    }
    return 0;
}
