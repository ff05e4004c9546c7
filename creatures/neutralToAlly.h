// Sits on a recruitable whale's talk range: when a character leaves it, the recruit button it
// drives goes away.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class SphereCollider;
}

namespace pelagic {

class neutralToAlly final : public engine::Component {
    PEL_COMPONENT(neutralToAlly)
public:
    engine::Handle<engine::GameObject> btnGetAlly;  // scene-set; hidden when a character leaves

    // Kept for the button binding; does nothing.
    void GetOverHere() {}

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    engine::Handle<engine::SphereCollider> trigger_;
};

}  // namespace pelagic
