// Position, rotation and scale of a game object, and its place in the hierarchy.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
    PEL_COMPONENT(Transform)
public:
    // Relative to the parent (to the world for roots). Written directly by game code.
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale{1, 1, 1};

    // A root's pose is its local one: read and written here without a call (thousands of
    // creatures swim at the root).
    Vector3 position() const { return parent_ == nullptr ? localPosition : PositionUnderParent(); }
    void SetPosition(const Vector3& world) {
        if (parent_ == nullptr)
            localPosition = world;
        else
            SetPositionUnderParent(world);
    }
    Quaternion rotation() const {
        return parent_ == nullptr ? localRotation : RotationUnderParent();
    }
    void SetRotation(const Quaternion& world) {
        if (parent_ == nullptr)
            localRotation = world;
        else
            SetRotationUnderParent(world);
    }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { localRotation = Quaternion::Euler(degrees); }
    // Product of the scales up the hierarchy (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& direction);

    Vector3 TransformPoint(const Vector3& local) const;
    // TransformPoint(local), rotation() and lossyScale() in one walk up the hierarchy, with the
    // same values bit for bit (the physics step reads all three for every moved collider).
    void GetWorldPose(const Vector3& local, Vector3& point, Quaternion& world_rotation,
                      Vector3& world_scale) const {
        if (parent_ != nullptr) {
            GetWorldPoseUnderParent(local, point, world_rotation, world_scale);
            return;
        }
        point = IsOwnPosition(local) ? localPosition : RootPoint(local);
        world_rotation = localRotation;
        world_scale = localScale;
    }
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Vector3 TransformVector(const Vector3& local) const;  // rotation and scale

    void Translate(const Vector3& translation, Space relative_to = Space::Self);
    void Rotate(const Vector3& euler_degrees, Space relative_to = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relative_to = Space::Self);
    void LookAt(const Vector3& world_target, const Vector3& world_up = Vector3::up);
    void LookAt(const Transform& target, const Vector3& world_up = Vector3::up);

    Transform* parent() const { return parent_; }
    // Keeps the world pose when `world_position_stays`. A null parent makes the object a root.
    void SetParent(Transform* parent, bool world_position_stays = true);
    Transform* root() const;
    bool IsChildOf(const Transform& other) const;

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by a "/"-separated path of names, or null.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Hierarchy path from the root, names joined by "/".
    std::string path() const;

private:
    friend class GameObject;
    Vector3 PositionUnderParent() const;
    void SetPositionUnderParent(const Vector3& world);
    Quaternion RotationUnderParent() const;
    void SetRotationUnderParent(const Quaternion& world);
    void GetWorldPoseUnderParent(const Vector3& local, Vector3& point, Quaternion& world_rotation,
                                 Vector3& world_scale) const;
    // A root's point `local` in the world, in full.
    Vector3 RootPoint(const Vector3& local) const;
    // Whether a root's point `local` is its own position to the bit, without the rotation: for
    // the point (+0, +0, +0), a finite rotation and scale give zeros of one sign or the other,
    // and adding a zero to a finite coordinate that is not itself zero leaves it as it is. (Every
    // check errs toward the full step: a product that underflows or overflows, a sum that
    // overflows.) A collider at its object's centre, the common case, is placed so.
    bool IsOwnPosition(const Vector3& local) const {
        if ((std::bit_cast<uint32_t>(local.x) | std::bit_cast<uint32_t>(local.y) |
             std::bit_cast<uint32_t>(local.z)) != 0)
            return false;
        const float product = localPosition.x * localPosition.y * localPosition.z;
        const float sum = localRotation.x + localRotation.y + localRotation.z + localRotation.w +
                          localScale.x + localScale.y + localScale.z;
        return product != 0.0f && std::isfinite(product) && std::isfinite(sum);
    }

    friend class Scene;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
