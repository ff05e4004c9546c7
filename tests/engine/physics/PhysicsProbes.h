// Test helpers for the physics suites: a component that records every physics callback its
// object receives, and a fixture that steps exactly one physics step a frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "tests/testkit/GameTest.h"

namespace engine::testing {

// Writes "<object>:<Enter|Stay|Exit|Collision>:<other object>" into one shared log.
class PhysicsRecorder final : public Component {
    PEL_COMPONENT(PhysicsRecorder)
public:
    static std::vector<std::string>& Log();
    // Runs after each record (a callback that acts on the world).
    static std::function<void(PhysicsRecorder* self, const std::string& what, Collider* other)>&
    Hook();
    std::vector<Collision> collisions;

protected:
    void OnTriggerEnter(Collider* other) override { Record("Enter", other); }
    void OnTriggerStay(Collider* other) override { Record("Stay", other); }
    void OnTriggerExit(Collider* other) override { Record("Exit", other); }
    void OnCollisionEnter(const Collision& collision) override;

private:
    void Record(const std::string& what, Collider* other);
};

class PhysicsTest : public GameTest {
protected:
    static constexpr float kStep = 0.02f;
    void SetUp() override;
    void TearDown() override;
    // Frames of one fixed step each.
    void Steps(int count = 1) { Step(count, kStep); }
    // The log since the last call.
    std::vector<std::string> TakeLog();
};

}  // namespace engine::testing
