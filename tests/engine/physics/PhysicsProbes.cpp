/*
 * Gathers the callbacks of all recorders into one static log, so tests can check their order
 * across objects. The fixture resets the log, the hook and the physics settings for each test.
 */
#include "tests/engine/physics/PhysicsProbes.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/time/Time.h"

namespace engine::testing {

PEL_REGISTER_COMPONENT(PhysicsRecorder)
void PhysicsRecorder::Reflect(TypeBuilder<PhysicsRecorder>&) {}

std::vector<std::string>& PhysicsRecorder::Log() {
    static std::vector<std::string> log;
    return log;
}

std::function<void(PhysicsRecorder*, const std::string&, Collider*)>& PhysicsRecorder::Hook() {
    static std::function<void(PhysicsRecorder*, const std::string&, Collider*)> hook;
    return hook;
}

void PhysicsRecorder::Record(const std::string& what, Collider* other) {
    Log().push_back(gameObject()->name + ":" + what + ":" + other->gameObject()->name);
    // The entry is logged before the hook runs, so callbacks the hook sets off are logged after
    // it.
    if (Hook())
        Hook()(this, what, other);
}

void PhysicsRecorder::OnCollisionEnter(const Collision& collision) {
    collisions.push_back(collision);
    Record("Collision", collision.collider);
}

void PhysicsTest::SetUp() {
    GameTest::SetUp();
    Time::fixedDeltaTime = kStep;
    PhysicsRecorder::Log().clear();
    PhysicsRecorder::Hook() = nullptr;
    Physics::gravity = Vector3(0.0f, -9.81f, 0.0f);
    Physics::queriesHitTriggers = false;
}

void PhysicsTest::TearDown() {
    // The hook goes first, so teardown cannot call into a finished test; the log is cleared last
    // to drop anything teardown records.
    PhysicsRecorder::Hook() = nullptr;
    GameTest::TearDown();
    PhysicsRecorder::Log().clear();
}

std::vector<std::string> PhysicsTest::TakeLog() {
    std::vector<std::string> out;
    out.swap(PhysicsRecorder::Log());
    return out;
}

}  // namespace engine::testing
