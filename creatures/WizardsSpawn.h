// A group of wizards on the island: shown only while the whale is inside the group's trigger
// volume, and each dead wizard is brought back to its post after a delay.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace pelagic {

class NPCBehaviour;

// A dead wizard waiting to return. Setting its time past max_time completes it.
class RespawnNode {
public:
    engine::Event<RespawnNode, RespawnNode*> OnComplete;
    engine::Handle<NPCBehaviour> obj;  // the dead wizard
    float max_time{};                  // s to wait

    float Time() const { return time_; }
    void Time(float value);

private:
    float time_{};
};

class WizardsSpawn final : public engine::Component {
    PEL_COMPONENT(WizardsSpawn)
public:
    // ---- Scene-set ----
    std::vector<engine::Handle<NPCBehaviour>> wizards;
    float respawn_time{};                       // s before a dead wizard returns
    engine::Handle<engine::GameObject> parent;  // shown while the whale is inside the volume

    // ---- Run-time ----
    std::vector<engine::Vector3> positions;               // each wizard's post, from wake-up
    std::vector<std::shared_ptr<RespawnNode>> resp_list;  // waiting, in order of death

    void WizardDie(NPCBehaviour* wizard);
    void Respawn(RespawnNode* node);

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

}  // namespace pelagic
