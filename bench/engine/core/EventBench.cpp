// Raising an event to 1, 8 and 64 listening components, and a raise during which every listener
// drops its connection and connects again (the removal bookkeeping a raise walks past).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace {

struct Source {
    engine::Event<Source, int> changed;
    // The benchmarks raise the event through this, so one call to Fire is one full pass over the
    // listeners.
    void Fire(int v) { changed.Raise(v); }
};

class Counter final : public engine::Component {
    PEL_COMPONENT(Counter)
public:
    Source* source = nullptr;
    engine::Connection connection;
    int seen = 0;
    void OnValue(int v) {
        seen += v;
        // Makes the compiler treat memory as read here, so the write to seen can't be folded away
        // across raises.
        benchmark::ClobberMemory();
    }
    void OnValueReconnect(int v) {
        seen += v;
        // Connect runs before the assignment replaces the old handle, so the new connection is
        // added while the raise is still going and the old one is dropped just after. Each
        // listener ends the raise with one connection again, which keeps the load equal from one
        // iteration to the next.
        connection = source->changed.Connect(this, &Counter::OnValueReconnect);
    }
};
PEL_REGISTER_COMPONENT(Counter)
void Counter::Reflect(engine::TypeBuilder<Counter>&) {}

void BM_RaiseToListeners(benchmark::State& state) {
    engine::Scene& scene = engine::Scene::Get();
    scene.Clear();
    Source source;
    for (int i = 0; i < state.range(0); ++i) {
        auto* c = scene.CreateGameObject("listener")->AddComponent<Counter>();
        source.changed.Subscribe(c, &Counter::OnValue);
    }
    for (auto _ : state)
        source.Fire(1);
    // One item is one listener called, so the rates for 1, 8 and 64 listeners can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    scene.Clear();
}
BENCHMARK(BM_RaiseToListeners)->Arg(1)->Arg(8)->Arg(64);

void BM_RaiseWhileEveryListenerReconnects(benchmark::State& state) {
    engine::Scene& scene = engine::Scene::Get();
    scene.Clear();
    Source source;
    for (int i = 0; i < state.range(0); ++i) {
        auto* c = scene.CreateGameObject("listener")->AddComponent<Counter>();
        // Must be set before the first raise, because OnValueReconnect reaches the event through
        // this pointer.
        c->source = &source;
        c->connection = source.changed.Connect(c, &Counter::OnValueReconnect);
    }
    for (auto _ : state)
        source.Fire(1);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    scene.Clear();
}
BENCHMARK(BM_RaiseWhileEveryListenerReconnects)->Arg(8);

}  // namespace
