// Switches the look and the music when the whale goes under the surface or comes up: fog, the
// sea surface seen from below, the underwater screen effect and the underwater music.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace pelagic {

class CameraUnderwater final : public engine::Component {
    PEL_COMPONENT(CameraUnderwater)
public:
    // The water object's transform, taken from the game scene controller at start.
    engine::Handle<engine::Transform> water_trans;
    // Screen effects on the camera; the first is switched on under water. Scene-set.
    std::vector<engine::Handle<engine::Component>> shaders;
    bool underwater_prev_frame{};
    engine::Handle<engine::AudioSource> music;             // the music source; scene-set
    engine::AssetRef<engine::AudioClip> underwater_music;  // scene-set
    engine::AssetRef<engine::AudioClip> abovewater_music;  // scene-set

    // The whale is more than half a unit below the water object's height.
    bool IsUnderwater() const;
    void SetUnderwaterEffect(bool value);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace pelagic
