/*
 * Gives game code its handle on a simulated body: it registers the fields, reads and writes the
 * constraint flags, and collects pushes. The add calls move nothing themselves; they sum into
 * pending force, impulse and velocity-change members, so several calls combine. Enabling registers
 * the body with the physics world and disabling takes it out. Sleep state is asked of that world,
 * while poses are read from and written to the transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

std::string FieldTraits<RigidbodyConstraints, void>::Expected() {
    return "one of " + EnumInfoOf<RigidbodyConstraints>().Names() + " or an array of them";
}

// Takes one name or an array of names. Array entries are OR-ed together, so duplicates do no harm
// and an empty array gives None. The result is assigned only after the last entry has been read.
void FieldTraits<RigidbodyConstraints, void>::Load(RigidbodyConstraints& out, const Json& j,
                                                   LoadContext& ctx) {
    const EnumInfo& info = EnumInfoOf<RigidbodyConstraints>();
    auto one = [&](const Json& name) {
        if (!name.is_string())
            ctx.Expected(Expected(), name);
        // A failed lookup relies on ctx.Expected not returning, since m is dereferenced right
        // after.
        const auto* m = info.FindName(name.get<std::string>());
        if (m == nullptr)
            ctx.Expected(Expected(), name);
        return static_cast<RigidbodyConstraints>(m->second);
    };
    if (!j.is_array()) {
        out = one(j);
        return;
    }
    RigidbodyConstraints flags = RigidbodyConstraints::None;
    for (size_t i = 0; i < j.size(); ++i) {
        PointerScope scope(ctx, i);
        flags = flags | one(j[i]);
    }
    out = flags;
}

Json FieldTraits<RigidbodyConstraints, void>::Dump(const RigidbodyConstraints& v,
                                                   const DumpContext&) {
    const EnumInfo& info = EnumInfoOf<RigidbodyConstraints>();
    // A value that has an enumerator of its own, combined ones included, is written as a single
    // string. Other values become an array: FreezePositionX with FreezeRotationZ, if unnamed,
    // gives those two names. Load accepts both forms.
    if (const auto* m = info.FindValue(static_cast<long long>(v)); m != nullptr)
        return m->first;
    Json names = Json::array();
    for (RigidbodyConstraints flag :
         {RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
          RigidbodyConstraints::FreezePositionZ, RigidbodyConstraints::FreezeRotationX,
          RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ}) {
        if (HasFlags(v, flag))
            names.push_back(EnumName(flag));
    }
    return names;
}

PEL_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& r) {
    PEL_FIELD(r, mass).Positive();
    PEL_FIELD(r, drag);
    PEL_FIELD(r, angularDrag);
    PEL_FIELD(r, useGravity);
    PEL_FIELD(r, isKinematic);
    PEL_FIELD(r, interpolation);
    PEL_FIELD(r, collisionDetectionMode);
    PEL_FIELD(r, constraints);
    PEL_FIELD(r, velocity);
    PEL_FIELD(r, angularVelocity);
    PEL_METHOD(r, WakeUp);
    PEL_METHOD(r, Sleep);
}

void Rigidbody::OnEnable() {
    physics_detail::PhysicsWorld::Get().AddBody(this);
}

// The colliders it carried stay where they are and follow their transforms from now on.
void Rigidbody::OnDisable() {
    physics_detail::PhysicsWorld::Get().RemoveBody(this);
    // Pushes still pending are dropped, so they cannot act when the body is enabled again.
    force_ = torque_ = impulse_ = torque_impulse_ = Vector3();
    velocity_change_ = angular_velocity_change_ = Vector3();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            // Scaled by the mass at the time of the call: acceleration 3 on mass 2 adds force 6,
            // and a later mass change does not alter it.
            force_ += force * mass;
            break;
        case ForceMode::Impulse:
            impulse_ += force;
            break;
        case ForceMode::VelocityChange:
            velocity_change_ += force;
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(transform()->TransformDirection(force), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            // Spread over one step, whatever the body's inertia.
            angular_velocity_change_ += torque * Time::fixedDeltaTime;
            break;
        case ForceMode::Impulse:
            torque_impulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            angular_velocity_change_ += torque;
            break;
    }
}

// Both vectors are in world space. A force (0, 2, 0) applied one unit along x from the origin adds
// torque (0, 0, 2). The mode governs both parts, so VelocityChange adds the cross product directly
// as angular velocity.
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    AddForce(force, mode);
    // The body turns about its object's origin.
    AddTorque(Vector3::Cross(position - transform()->position(), force), mode);
}

// Writes the transform at the call instead of queuing a move; the world picks up the new pose when
// it next pushes transforms.
void Rigidbody::MovePosition(const Vector3& position) {
    transform()->SetPosition(position);
}
void Rigidbody::MoveRotation(const Quaternion& rotation) {
    transform()->SetRotation(rotation);
}
Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

bool Rigidbody::IsSleeping() const {
    return physics_detail::PhysicsWorld::Get().IsSleeping(this);
}
void Rigidbody::WakeUp() {
    physics_detail::PhysicsWorld::Get().SetSleeping(this, false);
}
void Rigidbody::Sleep() {
    physics_detail::PhysicsWorld::Get().SetSleeping(this, true);
}

}  // namespace engine
