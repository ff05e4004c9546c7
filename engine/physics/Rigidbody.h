// Puts an object under the physics simulation: gravity, forces, velocities and collisions move
// it, and its pose is written back to its transform after every physics step. Kinematic bodies
// are moved by game code instead and push the dynamic bodies they meet. The colliders on this
// object and its children (down to the next Rigidbody) make up its shape.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace engine {

namespace physics_detail {
class PhysicsWorld;
struct BodySlot;
}  // namespace physics_detail

// How AddForce and AddTorque read their argument.
enum class ForceMode {
    Force,          // N (N·m): spread over the next physics step, scaled by mass
    Acceleration,   // units/s² (rad/s²): spread over the next step, mass ignored
    Impulse,        // N·s: applied at once at the next step, scaled by mass
    VelocityChange  // units/s (rad/s): applied at once at the next step, mass ignored
};
PEL_ENUM(ForceMode, Force, Acceleration, Impulse, VelocityChange)

// Axes, in world space, along or about which the body cannot move. Flags combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
PEL_ENUM(RigidbodyConstraints, None, FreezePositionX, FreezePositionY, FreezePositionZ,
         FreezeRotationX, FreezeRotationY, FreezeRotationZ, FreezePosition, FreezeRotation,
         FreezeAll)

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                             static_cast<int>(RigidbodyConstraints::FreezeAll));
}
// True when every flag of `flags` is set in `value`.
constexpr bool HasFlags(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (value & flags) == flags;
}

// Scene files write constraints as one name ("FreezeRotation") or a list of names
// (["FreezePositionY", "FreezeRotation"]).
template <>
struct FieldTraits<RigidbodyConstraints, void> {
    static std::string Expected();
    static void Load(RigidbodyConstraints& out, const Json& j, LoadContext& ctx);
    static Json Dump(const RigidbodyConstraints& v, const DumpContext&);
    static void Copy(const RigidbodyConstraints& src, RigidbodyConstraints& dst,
                     const CloneContext&) {
        dst = src;
    }
};

// Interpolate: between steps the transform is drawn between the last two step poses (game code
// always reads the pose of the last step).
enum class RigidbodyInterpolation { None, Interpolate };
PEL_ENUM(RigidbodyInterpolation, None, Interpolate)

// Continuous modes sweep fast bodies so they do not tunnel through thin colliders.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic };
PEL_ENUM(CollisionDetectionMode, Discrete, Continuous, ContinuousDynamic)

class Rigidbody final : public Component {
    PEL_COMPONENT(Rigidbody)
public:
    // Scene-set; every field may also be changed by game code and applies at the next step.
    float mass = 1.0f;          // kg, > 0
    float drag = 0.0f;          // linear damping, 1/s, >= 0 (0: none)
    float angularDrag = 0.05f;  // angular damping, 1/s, >= 0
    bool useGravity = true;     // accelerated by Physics::gravity
    bool isKinematic = false;   // moved by its transform only; pushes, is never pushed
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // World velocity in units/s and angular velocity in rad/s: read the values of the last step,
    // write to set them for the next one.
    Vector3 velocity;
    Vector3 angularVelocity;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // `force` in this object's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: pushes and turns the body.
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);
    // Moves the object's transform (a kinematic body sweeps there during the next step and
    // pushes what it meets).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    Vector3 position() const;
    Quaternion rotation() const;

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::PhysicsWorld;

    physics_detail::BodySlot* slot_ = nullptr;  // set while registered with the world
    // Forces and impulses since the last step, world space.
    Vector3 force_;
    Vector3 torque_;
    Vector3 impulse_;
    Vector3 torque_impulse_;
    Vector3 velocity_change_;
    Vector3 angular_velocity_change_;
    bool sleep_request_ = false;
};

}  // namespace engine
