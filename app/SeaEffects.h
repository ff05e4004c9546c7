// What the sea adds under its surface: shafts of sunlight slanting down from the surface and
// motes drifting in the water around the eye. Both are soft camera-facing quads added over
// the picture (additive), anchored to the world so they stay put as the camera moves, and
// fade with the sun: none at night.
#pragma once

#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace pelagic_app {

class QuadBatch;

class SeaEffects {
public:
    SeaEffects();
    ~SeaEffects();
    SeaEffects(const SeaEffects&) = delete;
    SeaEffects& operator=(const SeaEffects&) = delete;

    struct Scene {
        glm::mat4 view{1}, view_proj{1};
        glm::vec3 eye{0};
        float water_y = 0;
        glm::vec3 sun_forward{0, -1, 0};  // the way the sunlight travels
        float daylight = 0;               // 0 (night) .. 1 (full sun)
        float time = 0;                   // seconds
    };
    // Quads added; call with additive blending on and depth writes off, eye under the surface.
    int Draw(QuadBatch& quads, const Scene& s);

private:
    GLuint shaft_texture_ = 0;  // soft across, fading toward the bottom
    GLuint mote_texture_ = 0;   // a soft dot
};

}  // namespace pelagic_app
