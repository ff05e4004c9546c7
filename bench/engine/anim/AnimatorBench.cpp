// Cost of animators per frame: a field of creatures whose controllers are driven every frame the
// way the game drives them (a bool and a float each frame, a trigger now and then).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameLoop.h"

namespace {

// Scales playback by the "Speed" parameter while in its state.
class BenchSpeedSMB final : public engine::StateMachineBehaviour {
    PEL_STATE_BEHAVIOUR(BenchSpeedSMB)
public:
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override {
        // The factor is read anew on each update, so a changed "Speed" takes effect while the
        // state is still playing.
        animator.speed = animator.GetFloat("Speed");
    }
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override {
        // The speed belongs to the animator and not to the state, so without this reset Idle,
        // Attack or Hurt would go on at the last walking speed.
        animator.speed = 1.0f;
    }
};
PEL_REGISTER_STATE_BEHAVIOUR(BenchSpeedSMB)
void BenchSpeedSMB::Reflect(engine::TypeBuilder<BenchSpeedSMB>&) {}

// Receives the attack and footstep events.
class BenchBite final : public engine::Component {
    PEL_COMPONENT(BenchBite)
public:
    void Method1() { ++bites; }
    void Step() { ++steps; }
    int bites = 0;
    int steps = 0;
};
PEL_REGISTER_COMPONENT(BenchBite)
void BenchBite::Reflect(engine::TypeBuilder<BenchBite>& r) {
    // The controller's events name their functions as text ("Method1", "Step"), so these names and
    // the ones in the JSON must change together.
    PEL_METHOD(r, Method1);
    PEL_METHOD(r, Step);
}

// An attack needs the Walk state, AttackRange and the AttackEnable trigger together, while
// DamageTaken leads to Hurt from any state. Attack and Hurt test no parameter on the way out: they
// play to their end and return to Walk, from where Idle can take over.
constexpr const char* kController = R"({
  "parameters": [
    {"name": "Idle", "type": "bool", "default": true}, {"name": "Agrro", "type": "bool"},
    {"name": "AttackRange", "type": "bool"}, {"name": "AttackEnable", "type": "trigger"},
    {"name": "DamageTaken", "type": "trigger"}, {"name": "Speed", "type": "float", "default": 1}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 2, "loop": true},
    {"name": "Walk", "length": 1, "loop": true, "behaviours": [{"type": "BenchSpeedSMB"}],
     "events": [{"time": 0, "function": "Step"}, {"time": 0.5, "function": "Step"}]},
    {"name": "Attack", "length": 0.8, "events": [{"time": 0.4, "function": "Method1"}]},
    {"name": "Hurt", "length": 0.3},
    {"name": "Death", "length": 1.5}
  ],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Idle", "mode": "ifNot"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Idle", "mode": "if"}]},
    {"from": "Walk", "to": "Attack", "conditions": [{"parameter": "AttackRange", "mode": "if"},
                                                   {"parameter": "AttackEnable", "mode": "if"}]},
    {"from": "Attack", "to": "Walk", "exitTime": 1},
    {"from": "Any", "to": "Hurt", "conditions": [{"parameter": "DamageTaken", "mode": "if"}]},
    {"from": "Hurt", "to": "Walk", "exitTime": 1}
  ]
})";

void BM_AnimatorsPerFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // The process id keeps two runs at the same time from writing and deleting each other's
    // folder.
    auto dir = std::filesystem::temp_directory_path() /
               ("pelagic-bench-anim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "animators");
    // The unnamed stream closes at the end of this statement, so the controller is fully on disk
    // before the scene that refers to it is loaded.
    std::ofstream(dir / "animators" / "creature.json") << kController;
    auto old_root = engine::Assets::Root();
    engine::Assets::SetRoot(dir);

    std::string objects;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            objects += ",";
        // Doubled braces are fmt's escape for literal ones; only the {} after C is replaced.
        objects += fmt::format(R"({{"name": "C{}", "components": [
            {{"type": "Animator", "controller": "animators/creature.json"}},
            {{"type": "BenchBite"}}]}})",
                               i);
    }
    engine::Scene::Get().Clear();
    engine::FrameLoop::Reset();
    auto loaded =
        engine::Scene::Get().LoadSceneFromText(R"({"objects": [)" + objects + "]}", "bench.json");
    if (!loaded.ok()) {
        state.SkipWithError(loaded.error().c_str());
        return;
    }
    // Collected once, so that the component lookup stays out of the timed loop. The pointers are
    // valid only while the scene's objects live.
    std::vector<engine::Animator*> animators;
    for (engine::GameObject* root : engine::Scene::Get().roots()) {
        animators.push_back(root->GetComponent<engine::Animator>());
    }

    int64_t frame = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < animators.size(); ++i) {
            engine::Animator* a = animators[i];
            // The index shifts the phase, so about a third of the field idles at a time: creature
            // 0 in frames 0 to 89, creature 1 in 180 to 269, out of every 270.
            a->SetBool("Idle", (frame / 90 + i) % 3 == 0);
            a->SetBool("AttackRange", (frame / 30 + i) % 2 == 0);
            // Runs from 0.9 to 1.8 in steps of 0.1, so the value differs on every frame.
            a->SetFloat("Speed", 0.9f + 0.1f * static_cast<float>((frame + i) % 10));
            // Creature 0 is triggered at frames 0, 45, 90 and 135. At 135 its Idle is false (135 /
            // 90 = 1) and its AttackRange true (135 / 30 = 4).
            if ((frame + static_cast<int64_t>(i)) % 45 == 0)
                a->SetTrigger("AttackEnable");
            if ((frame + static_cast<int64_t>(i)) % 200 == 0)
                a->SetTrigger("DamageTaken");
            benchmark::DoNotOptimize(a->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
        }
        engine::FrameLoop::Step(1.0f / 60.0f, 1.0f / 60.0f);
        ++frame;
    }
    // An item is one animator for one frame, which makes the rates for 100 and 1000 creatures
    // comparable.
    state.SetItemsProcessed(state.iterations() * count);

    engine::Scene::Get().Clear();
    engine::Assets::SetRoot(old_root);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnimatorsPerFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
