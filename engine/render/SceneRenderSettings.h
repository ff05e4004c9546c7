// A scene's ambient light, fog and sky, written to RenderSettings when the scene wakes (and
// again whenever the component is switched on). Later changes go to RenderSettings directly.
#pragma once

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"

namespace engine {

class SceneRenderSettings final : public Component {
    PEL_COMPONENT(SceneRenderSettings)
public:
    Color ambientLight{RenderSettings::kDefaultAmbient};  // scene-set
    float ambientIntensity{1};                            // 0..8; scene-set
    bool fog{};
    Color fogColor{RenderSettings::kDefaultFog};
    FogMode fogMode{FogMode::ExponentialSquared};
    float fogDensity{0.01f};    // per world unit, exponential modes
    float fogStartDistance{0};  // world units, linear mode
    float fogEndDistance{300};  // world units, linear mode
    AssetRef<Material> skybox;  // a "skybox" material, or null for the camera's background

    // Writes every field to RenderSettings.
    void Apply() const;

protected:
    void OnEnable() override;
};

}  // namespace engine
