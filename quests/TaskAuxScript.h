// A stand-alone zone marker with its own arrow: a list of places (with a radius each, 0 for no
// zone) that a control can step through; the whale entering the current one raises
// OnZoneReached. Nothing in the game drives it; its operations can be bound to controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace engine {
class Collider;
}

namespace pelagic {

class TaskAuxScript final : public engine::Component {
    PEL_COMPONENT(TaskAuxScript)
public:
    engine::Handle<engine::GameObject> arrow;                   // scene-set
    std::vector<engine::Handle<engine::GameObject>> positions;  // scene-set
    std::vector<float> radiuses;             // scene-set; units, 0: the entry has no zone
    std::vector<std::string> special_names;  // scene-set; only printed
    bool correct_zone = false;
    int32_t ID = 0;  // the current entry

    engine::Event<TaskAuxScript> OnZoneReached;

    void SetMission(int32_t id);
    // Logs the entry and arms its zone without making it current.
    void DebugActivateTask(int32_t id);

    static constexpr const char* kDebugLine = "ID: {0}, Position: {1}, Radius: {2}, Special: {3}";

private:
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    float Radius(int32_t id) const;
    void ArmZone(int32_t id);
};

}  // namespace pelagic
