/*
 * Turns a distance into a share of fog and puts the process-wide look back to its defaults. The
 * registered system calls Reset when a scene unloads.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/EngineSystem.h"

namespace engine {

float RenderSettings::FogFactor(float distance) {
    if (!fog)
        return 0.0f;
    const float d = std::max(0.0f, distance);
    switch (fogMode) {
        case FogMode::Linear: {
            const float span = fogEndDistance - fogStartDistance;
            // With no span the ramp becomes a step, which also avoids dividing by zero: start and
            // end both at 50 give 0 at 49 and 1 at 50.
            if (span <= 0.0f)
                return d >= fogEndDistance ? 1.0f : 0.0f;
            return std::clamp((d - fogStartDistance) / span, 0.0f, 1.0f);
        }
        case FogMode::Exponential:
            return 1.0f - std::exp(-fogDensity * d);
        case FogMode::ExponentialSquared: {
            const float x = fogDensity * d;
            // Squaring keeps nearby fog thin: at density 0.01, 10 units give about 0.01 and 100
            // units about 0.63.
            return 1.0f - std::exp(-x * x);
        }
    }
    return 0.0f;
}

void RenderSettings::Reset() {
    // These values repeat the header's initial ones; change both together.
    ambientLight = kDefaultAmbient;
    ambientIntensity = 1.0f;
    fog = false;
    fogColor = kDefaultFog;
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    skybox = nullptr;
}

namespace {
// The previous scene's look goes with it, before the next scene's settings wake.
class RenderSettingsSystem final : public EngineSystem {
public:
    void OnSceneUnloaded() override { RenderSettings::Reset(); }
};
}  // namespace
PEL_REGISTER_SYSTEM(RenderSettingsSystem);

}  // namespace engine
