// The eye the world is drawn from. The scene's main camera (tagged "MainCamera", else the first
// live one) is the one the client draws; the game turns floating texts and markers toward it.
// The camera looks along its transform's forward (+z), y up.
#pragma once

#include <glm/mat4x4.hpp>

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace engine {

// What fills the picture before anything is drawn.
enum class CameraClearFlags { Skybox, SolidColor };
PEL_ENUM(CameraClearFlags, Skybox, SolidColor)

class Camera final : public Component {
    PEL_COMPONENT(Camera)
public:
    float fieldOfView{60};      // vertical, degrees, 1..179; scene-set
    float nearClipPlane{0.3f};  // world units in front of the camera, > 0; scene-set
    float farClipPlane{1000};   // world units, beyond nearClipPlane; scene-set
    // Skybox: the sky of RenderSettings (backgroundColor when there is no sky material).
    CameraClearFlags clearFlags{CameraClearFlags::Skybox};
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // scene-set

    // The camera the game is seen through: the first live camera tagged "MainCamera", else the
    // first live one; null when no camera is live.
    static Camera* main();
    // Cameras enabled on active objects, in the order they went live.
    static const std::vector<Camera*>& allCameras();

    // Width over height of the window (Screen).
    float aspect() const;
    // World to the camera's view space: right-handed, looking down -z (the graphics convention).
    glm::mat4 worldToCameraMatrix() const;
    // View space to clip space for `aspect`, depth -1..1 between the clip planes.
    glm::mat4 projectionMatrix(float aspect) const;
    glm::mat4 projectionMatrix() const { return projectionMatrix(aspect()); }

    // x, y in screen pixels from the bottom-left corner; z the distance in front of the camera
    // (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // x, y 0..1 across the picture; z as WorldToScreenPoint.
    Vector3 WorldToViewportPoint(const Vector3& world) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
