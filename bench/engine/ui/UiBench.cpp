// Costs of the UI per frame: laying out and walking a HUD-sized tree (what the renderer does every
// frame), hit-testing a point (every press and release), and a frame that routes a tap.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/input/InputFeed.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"

namespace {

// `panels` panels across the screen, each with `cells` buttons holding an icon and a label.
std::string Hud(int panels, int cells) {
    // The text is built by hand, so each loop puts a comma before every entry but the first to
    // keep the JSON valid.
    std::string s = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
                        "children": [)";
    for (int p = 0; p < panels; ++p) {
        if (p > 0)
            s += ",";
        // All panels get the same anchors and size and so lie over one another. The rotation runs
        // 0, 1, 2 and round again, so the walk and hit test meet both straight and turned panels.
        s += R"({"name": "P)" + std::to_string(p) + R"(", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
             "sizeDelta": [-100, -100], "rotation": )" +
             std::to_string(p % 3) + R"(},
            {"type": "Image"}], "children": [)";
        for (int c = 0; c < cells; ++c) {
            if (c > 0)
                s += ",";
            // The two remainders scatter the buttons without a random source: button 0 is at
            // (-400, -200) and button 8 at (-104, -176).
            s += R"({"name": "C)" + std::to_string(c) + R"(", "components": [
                {"type": "RectTransform", "anchoredPosition": [)" +
                 std::to_string(c * 37 % 800 - 400) + ", " + std::to_string(c * 53 % 400 - 200) +
                 R"(], "sizeDelta": [80, 80]},
                {"type": "Image"}, {"type": "Button"}], "children": [
                {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                  "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Text", "text": "x"}]}]})";
        }
        s += "]}";
    }
    s += "]}]}";
    return s;
}

// Leaves a fresh scene that has already run one frame, so the work of the first frame stays out of
// the timings.
void Load(int panels, int cells) {
    engine::Scene::Get().Clear();
    engine::FrameLoop::Reset();
    auto loaded = engine::Scene::Get().LoadSceneFromText(Hud(panels, cells), "bench.json");
    // There is no benchmark state here to report the error to, and timing an empty scene would
    // give misleading numbers.
    if (!loaded)
        std::abort();
    engine::FrameLoop::Step(1.0f / 60, 1.0 / 60);
}

void BM_WalkHud(benchmark::State& state) {
    Load(static_cast<int>(state.range(0)), 20);
    for (auto _ : state) {
        int n = 0;
        // Counting the elements with some width gives the visitor a result, which is then kept so
        // the walk can't be optimized away.
        engine::UiLayout::Walk([&](const engine::UiElement& e) { n += e.rect.width > 0; });
        benchmark::DoNotOptimize(n);
    }
    // Each panel brings 41 elements: itself, 20 buttons and 20 labels. The figure has to follow
    // the 20 passed to Load; the single canvas is left out.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 41);
}
BENCHMARK(BM_WalkHud)->Arg(1)->Arg(5)->Arg(20);

void BM_RaycastTopmost(benchmark::State& state) {
    Load(static_cast<int>(state.range(0)), 20);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::EventSystem::RaycastTopmost({1000, 560}));
    }
}
BENCHMARK(BM_RaycastTopmost)->Arg(1)->Arg(5)->Arg(20);

void BM_FrameWithATap(benchmark::State& state) {
    Load(5, 20);
    for (auto _ : state) {
        // The press and the release are both fed before the step, so one frame handles the whole
        // tap and the next iteration starts with the pointer up.
        engine::InputFeed::SetPointer({1000, 560}, true);
        engine::InputFeed::SetPointer({1000, 560}, false);
        engine::FrameLoop::Step(1.0f / 60, 1.0 / 60);
    }
}
BENCHMARK(BM_FrameWithATap);

}  // namespace

BENCHMARK_MAIN();
