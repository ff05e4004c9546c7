// An object that belongs to one mission only: when it first starts on another mission level it
// is removed. It tests once, so it stays when its mission is done later in the same scene.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace pelagic {

class DestroyIfLevelDoesntMatch final : public engine::Component {
    PEL_COMPONENT(DestroyIfLevelDoesntMatch)
public:
    int32_t levelNumber{};  // scene-set; the only mission level it exists on

private:
    void Start() override;
};

}  // namespace pelagic
