// Components that record their lifecycle calls, for the scene tests.
#pragma once

#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace probes {

// Returned by reference, so a test can clear the log as well as read it.
std::vector<std::string>& Calls();

// Each override logs at the moment it is called; the label tells several probes apart, as in
// "a.Awake" and "b.Awake".
class Probe : public engine::Component {
    PEL_COMPONENT(Probe)
public:
    std::string label;
    // Set from scene JSON to have the object deactivated in the middle of its own Start.
    bool deactivate_self_on_start = false;
    void Ping() { Calls().push_back(label + ".Ping"); }

protected:
    void Awake() override { Calls().push_back(label + ".Awake"); }
    void OnEnable() override { Calls().push_back(label + ".OnEnable"); }
    void Start() override;
    void Update() override;
    void OnDisable() override { Calls().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Calls().push_back(label + ".OnDestroy"); }

private:
    engine::Routine cr_Tick();
    // Counts updates so that the first can be told from the rest.
    int updates_ = 0;
};

// Wakes before every other component, like the game scene controller.
class EarlyProbe final : public Probe {
    PEL_COMPONENT(EarlyProbe)
};

// Holds references to objects, to a component and in a list. LoaderTest points inner and probe at
// targets that do not resolve; an error is then reported at the field itself.
class Linker final : public engine::Component {
    PEL_COMPONENT(Linker)
public:
    engine::Handle<engine::GameObject> inner;
    engine::Handle<engine::GameObject> outer;
    engine::Handle<Probe> probe;
    std::vector<engine::Handle<engine::GameObject>> list;
    int count = 0;
};

}  // namespace probes
