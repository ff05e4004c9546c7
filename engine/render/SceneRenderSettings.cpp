/*
 * Copies a scene's look into the process-wide RenderSettings each time the component is enabled.
 * The copy goes one way and overwrites what the game has set since; later changes to these fields
 * show only after another Apply, and disabling the component restores nothing.
 */
#include "engine/render/SceneRenderSettings.h"

#include "engine/scene/Reflection.h"

namespace engine {

PEL_REGISTER_COMPONENT(SceneRenderSettings)

void SceneRenderSettings::Reflect(TypeBuilder<SceneRenderSettings>& r) {
    PEL_FIELD(r, ambientLight);
    PEL_FIELD(r, ambientIntensity);
    PEL_FIELD(r, fog);
    PEL_FIELD(r, fogColor);
    PEL_FIELD(r, fogMode);
    PEL_FIELD(r, fogDensity);
    PEL_FIELD(r, fogStartDistance).AtLeast(0);
    PEL_FIELD(r, fogEndDistance).AtLeast(0);
    PEL_FIELD(r, skybox);
}

void SceneRenderSettings::Apply() const {
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::ambientIntensity = ambientIntensity;
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    // Only a bare pointer is stored, so the material must outlive its use as the sky.
    RenderSettings::skybox = skybox.get();
}

void SceneRenderSettings::OnEnable() {
    Apply();
}

}  // namespace engine
