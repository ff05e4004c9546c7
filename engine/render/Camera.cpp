/*
 * Keeps a list of the enabled cameras and turns a camera's transform and lens fields into view and
 * projection matrices. OnEnable and OnDisable maintain the list that main() and allCameras() read.
 * A world point goes through worldToCameraMatrix, projectionMatrix and the divide in
 * WorldToViewportPoint, and WorldToScreenPoint scales that result to pixels.
 */
#include "engine/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/input/Screen.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {
std::vector<Camera*>& LiveList() {
    static std::vector<Camera*> live;
    return live;
}
}  // namespace

PEL_REGISTER_COMPONENT(Camera)

void Camera::Reflect(TypeBuilder<Camera>& r) {
    PEL_FIELD(r, fieldOfView).Positive();
    PEL_FIELD(r, nearClipPlane).Positive();
    PEL_FIELD(r, farClipPlane).Positive();
    PEL_FIELD(r, clearFlags);
    PEL_FIELD(r, backgroundColor);
}

Camera* Camera::main() {
    const auto& live = LiveList();
    for (Camera* c : live) {
        if (c->CompareTag("MainCamera"))
            return c;
    }
    return live.empty() ? nullptr : live.front();
}

const std::vector<Camera*>& Camera::allCameras() {
    // This is the list itself, so enabling or disabling a camera while looping over it breaks the
    // loop's iterators.
    return LiveList();
}

void Camera::OnEnable() {
    LiveList().push_back(this);
}

void Camera::OnDisable() {
    auto& live = LiveList();
    // std::remove keeps the order of the remaining cameras, on which main()'s fallback to the
    // first one depends.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

float Camera::aspect() const {
    return static_cast<float>(std::max(1, Screen::width)) /
           static_cast<float>(std::max(1, Screen::height));
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The world is left-handed with z forward; view space looks down -z, so mirror z.
    const Transform* t = transform();
    // The object's scale is left out, so scaling it does not stretch the view.
    glm::mat4 camera_to_world = glm::translate(glm::mat4(1.0f), ToGlm(t->position())) *
                                glm::mat4_cast(ToGlm(t->rotation()));
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(camera_to_world);
}

glm::mat4 Camera::projectionMatrix(float aspect_ratio) const {
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    const float near_plane = std::max(nearClipPlane, 1e-4f);
    // Keeps the depth range from collapsing or inverting: near 0.3 with far 0.1 gives a far plane
    // of 0.3003.
    const float far_plane = std::max(farClipPlane, near_plane * 1.001f);
    return glm::perspective(glm::radians(fov), std::max(aspect_ratio, 1e-4f), near_plane,
                            far_plane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(ToGlm(world), 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    // w is the distance in front of the camera, so it is negative behind it and x and y come out
    // mirrored there; callers must check z. Values too close to zero are replaced to keep the
    // divide finite.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(std::max(1, Screen::width)),
            v.y * static_cast<float>(std::max(1, Screen::height)), v.z};
}

}  // namespace engine
