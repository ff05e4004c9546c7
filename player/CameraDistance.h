// The player's choice of how far behind the whale the game camera sits: the camera's place
// relative to the whale, as authored, scaled by the "Settings.CameraDistance" percent
// (60..150, 100 without the key). A change in the settings shows the next frame.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace pelagic {

class CameraDistance final : public engine::Component {
    PEL_COMPONENT(CameraDistance)
public:
    static constexpr int kLowest = 60, kHighest = 150;  // percent

    // The stored setting held to its range, as a share (1 = as authored).
    static float Share();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Vector3 authored_;
};

}  // namespace pelagic
