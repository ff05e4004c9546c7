/*
 * Gives the probes their behaviour and the reflected names through which scene JSON reaches them.
 * Calls and routine ticks are appended to one shared list as label.Call, so the order across
 * several objects can be read from it. The list is static and keeps its entries until someone
 * clears it.
 */
#include "tests/engine/scene/Probes.h"

#include "engine/scene/GameObject.h"

namespace probes {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

PEL_REGISTER_COMPONENT(Probe)
void Probe::Reflect(engine::TypeBuilder<Probe>& r) {
    // Tests stack several on one object to see each hear a call.
    r.AllowMultiple();
    PEL_FIELD(r, label);
    PEL_FIELD(r, deactivate_self_on_start);
    PEL_METHOD(r, Ping);
}

void Probe::Start() {
    Calls().push_back(label + ".Start");
    // The routine is started before the object may switch itself off, so a test can see what
    // becomes of a running one.
    PEL_START_ROUTINE(cr_Tick);
    if (deactivate_self_on_start)
        gameObject()->SetActive(false);
}

void Probe::Update() {
    // Logging just the first update keeps the list from growing with each frame stepped.
    if (updates_++ == 0)
        Calls().push_back(label + ".Update");
}

engine::Routine Probe::cr_Tick() {
    while (true) {
        // The wait comes first, so the earliest tick follows a NextFrame and is not logged by
        // Start.
        co_await engine::NextFrame{};
        Calls().push_back(label + ".tick");
    }
}

PEL_REGISTER_COMPONENT(EarlyProbe)
void EarlyProbe::Reflect(engine::TypeBuilder<EarlyProbe>& r) {
    r.Base<Probe>();
    r.ExecutionOrder(-100);
}

PEL_REGISTER_COMPONENT(Linker)
void Linker::Reflect(engine::TypeBuilder<Linker>& r) {
    PEL_FIELD(r, inner);
    PEL_FIELD(r, outer);
    PEL_FIELD(r, probe);
    PEL_FIELD(r, list);
    PEL_FIELD(r, count);
}

}  // namespace probes
