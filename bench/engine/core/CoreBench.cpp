// The frame loop's own cost: one frame over 10,000 objects with an empty Update, beside a bare
// loop making the same 10,000 virtual calls; and resuming 10,000 waiting routines.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameLoop.h"

namespace {

constexpr int kObjects = 10000;

// Lets the bare loop call the same Update the engine calls.
class Updatable : public engine::Component {
public:
    using engine::Component::Update;
};

class Idle final : public Updatable {
    PEL_COMPONENT(Idle)
protected:
    void Update() override { benchmark::ClobberMemory(); }
};
PEL_REGISTER_COMPONENT(Idle)
void Idle::Reflect(engine::TypeBuilder<Idle>&) {}

class Sleeper final : public engine::Component {
    PEL_COMPONENT(Sleeper)
public:
    void Begin() { PEL_START_ROUTINE(cr_Loop); }

private:
    engine::Routine cr_Loop() {
        while (true)
            co_await engine::NextFrame{};
    }
};
PEL_REGISTER_COMPONENT(Sleeper)
void Sleeper::Reflect(engine::TypeBuilder<Sleeper>&) {}

struct Base {
    virtual ~Base() = default;
    virtual void Update() = 0;
};
struct Leaf final : Base {
    void Update() override { benchmark::ClobberMemory(); }
};

void BM_BareVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Base>> objects;
    for (int i = 0; i < kObjects; ++i)
        objects.push_back(std::make_unique<Leaf>());
    std::vector<Base*> list;
    for (auto& o : objects)
        list.push_back(o.get());
    for (auto _ : state) {
        for (Base* b : list)
            b->Update();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BareVirtualLoop);

// The same 10,000 virtual calls on the very components the engine updates: what the frame loop
// adds on top of the calls themselves.
void BM_BareLoopOverSceneComponents(benchmark::State& state) {
    engine::Scene& scene = engine::Scene::Get();
    scene.Clear();
    std::vector<Updatable*> list;
    for (int i = 0; i < kObjects; ++i)
        list.push_back(scene.CreateGameObject("o")->AddComponent<Idle>());
    for (auto _ : state) {
        for (Updatable* u : list)
            u->Update();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    scene.Clear();
}
BENCHMARK(BM_BareLoopOverSceneComponents);

void BM_FrameWithIdleUpdates(benchmark::State& state) {
    engine::Scene& scene = engine::Scene::Get();
    scene.Clear();
    engine::FrameLoop::Reset();
    for (int i = 0; i < kObjects; ++i)
        scene.CreateGameObject("o")->AddComponent<Idle>();
    engine::FrameLoop::Step(0.0f, 0.0f);  // Starts
    for (auto _ : state)
        engine::FrameLoop::Step(0.0f, 0.0f);  // no fixed steps: Update only
    state.SetItemsProcessed(state.iterations() * kObjects);
    scene.Clear();
}
BENCHMARK(BM_FrameWithIdleUpdates);

void BM_ResumeWaitingRoutines(benchmark::State& state) {
    engine::Scene& scene = engine::Scene::Get();
    scene.Clear();
    engine::FrameLoop::Reset();
    for (int i = 0; i < kObjects; ++i) {
        scene.CreateGameObject("r")->AddComponent<Sleeper>()->Begin();
    }
    for (auto _ : state)
        engine::FrameLoop::Step(0.0f, 0.0f);
    state.SetItemsProcessed(state.iterations() * kObjects);
    scene.Clear();
}
BENCHMARK(BM_ResumeWaitingRoutines);

// The same number of plain coroutine resumes, with no scheduler around them.
struct BareTask {
    struct promise_type {
        BareTask get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

BareTask BareLoop() {
    while (true)
        co_await std::suspend_always{};
}

void BM_BareCoroutineResumes(benchmark::State& state) {
    std::vector<std::coroutine_handle<BareTask::promise_type>> handles;
    for (int i = 0; i < kObjects; ++i)
        handles.push_back(BareLoop().handle);
    for (auto _ : state) {
        for (auto h : handles)
            h.resume();
    }
    for (auto h : handles)
        h.destroy();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BareCoroutineResumes);

// A frame with nothing in it: the fixed cost of the loop and the engine systems.
void BM_EmptyFrame(benchmark::State& state) {
    engine::Scene::Get().Clear();
    engine::FrameLoop::Reset();
    for (auto _ : state)
        engine::FrameLoop::Step(0.0f, 0.0f);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
