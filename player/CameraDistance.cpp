/*
 * Scales the local position captured in Awake by the stored percent on each LateUpdate, starting
 * from the captured value so the scaling doesn't build up from frame to frame.
 */
#include "player/CameraDistance.h"

#include <algorithm>

#include "core/PlayerSettings.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(CameraDistance)
void CameraDistance::Reflect(engine::TypeBuilder<CameraDistance>&) {}

float CameraDistance::Share() {
    const int32_t percent =
        engine::KeyValueStore::Default().GetInt(PlayerSettings::kCameraDistance, 100);
    // A stored 200 is held to 150 and gives 1.5.
    return static_cast<float>(std::clamp<int32_t>(percent, kLowest, kHighest)) / 100.0f;
}

void CameraDistance::Awake() {
    authored_ = transform()->localPosition;
}

void CameraDistance::LateUpdate() {
    transform()->localPosition = authored_ * Share();
}

}  // namespace pelagic
