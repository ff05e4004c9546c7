#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

PEL_REGISTER_SYSTEM(PhysicsSystem);

// Game code of the new frame reads and moves the pose of the last step, not the one drawn.
void PhysicsSystem::OnFrameStart() {
    physics_detail::PhysicsWorld::Get().RestoreStepPoses();
}

void PhysicsSystem::OnPhysicsStep(float dt) {
    physics_detail::PhysicsWorld::Get().Step(dt);
}

void PhysicsSystem::OnAnimate(float /*dt*/, float /*unscaled_dt*/) {
    physics_detail::PhysicsWorld::Get().ShowInterpolated();
}

void PhysicsSystem::OnSceneUnloaded() {
    physics_detail::PhysicsWorld::Get().SceneUnloaded();
}

}  // namespace engine
