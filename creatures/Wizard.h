// A creature of the island that fights with fire: everything about it is the sea creature's
// behaviour, except that it stands on land and its attack throws a fireball at the whale
// instead of biting.
#pragma once

#include "creatures/NPCBehaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

namespace pelagic {

class Wizard final : public NPCBehaviour {
    PEL_COMPONENT(Wizard)
public:
    engine::Handle<engine::GameObject> fireballPrefab;  // template of the thrown ball; scene-set

    // Throws one fireball at the whale; the next attack is allowed after attack_cd.
    void Attack() override;

protected:
    void Start() override;
    // A wizard stands on its island post: the sea creature's depth limit does not hold it.
    bool KeepsUnderSurface() const override { return false; }
};

}  // namespace pelagic
