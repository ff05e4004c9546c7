// Keeps herd whales from sticking together: a bump into another herd whale pushes this one back.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Rigidbody;
}

namespace pelagic {

class allyScript final : public engine::Component {
    PEL_COMPONENT(allyScript)
public:
    engine::Handle<engine::Rigidbody> rigidThis;  // own body, from Awake

protected:
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace pelagic
