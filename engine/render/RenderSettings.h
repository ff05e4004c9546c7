// The look of the world as a whole: ambient light, fog and the sky. Process-wide state that the
// game changes as it runs (the day-night cycle swaps the sky and the ambient light; going under
// water switches the fog). A scene's SceneRenderSettings sets it when the scene wakes; a scene
// load puts back the defaults first.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Reflection.h"

namespace engine {

class Material;

// How fog thickens with distance from the camera.
enum class FogMode { Linear, Exponential, ExponentialSquared };
PEL_ENUM(FogMode, Linear, Exponential, ExponentialSquared)

struct RenderSettings {
    static constexpr Color kDefaultAmbient{0.21f, 0.23f, 0.26f, 1.0f};
    static constexpr Color kDefaultFog{0.5f, 0.5f, 0.5f, 1.0f};

    static inline Color ambientLight = kDefaultAmbient;
    static inline float ambientIntensity = 1.0f;  // 0..8, multiplies ambientLight
    static inline bool fog = false;
    static inline Color fogColor = kDefaultFog;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogDensity = 0.01f;       // per world unit, exponential modes
    static inline float fogStartDistance = 0.0f;  // world units from the camera, linear mode
    static inline float fogEndDistance = 300.0f;  // world units, linear mode
    // The sky: a material with "_SkyTop", "_SkyHorizon" (and "_Ground") colours times "_Tint".
    // Null draws the camera's background colour.
    static inline const Material* skybox = nullptr;

    // How much fog covers a point `distance` world units from the camera, 0..1 (0 with fog off).
    static float FogFactor(float distance);
    static void Reset();
};

}  // namespace engine
