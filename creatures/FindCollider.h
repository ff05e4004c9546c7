// A developer check run once at start-up over this object and everything under it: logs the
// names of the objects that are drawn but cannot be touched (no collider), that carry more than
// one collider, or that have a collider but nothing drawn. One check per run: the first one set.
#pragma once

#include "engine/scene/Component.h"

namespace pelagic {

class FindCollider final : public engine::Component {
    PEL_COMPONENT(FindCollider)
public:
    // Scene-set; the first one set, in this order, is the check that runs.
    bool missingCollider{};      // drawn (a mesh renderer) but without a collider
    bool doubleCollider{};       // more than one collider
    bool colliderWithoutMesh{};  // a collider but no mesh renderer

protected:
    void Start() override;
};

}  // namespace pelagic
