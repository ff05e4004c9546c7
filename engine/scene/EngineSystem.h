// Engine modules that take part in every frame (physics, animators, UI events, audio) implement
// this and register one instance at start-up.
#pragma once

#include <vector>

namespace engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower runs first within each phase.
    virtual int order() const { return 0; }
    // Start of the frame, before the fixed steps: input and UI pointer routing.
    virtual void OnFrameStart() {}
    // Each fixed step, after every FixedUpdate: the physics step and its callbacks.
    virtual void OnPhysicsStep(float /*dt*/) {}
    // After LateUpdate: animators advance, audio clocks move.
    virtual void OnAnimate(float /*dt*/, float /*unscaled_dt*/) {}
    // After pending destroys.
    virtual void OnFrameEnd() {}
    // Every non-surviving object of the previous scene is gone.
    virtual void OnSceneUnloaded() {}
};

class EngineSystems {
public:
    // The system lives for the whole run.
    static void Add(EngineSystem* system);
    static const std::vector<EngineSystem*>& All();
};

// Registers a system at start-up: PEL_REGISTER_SYSTEM(PhysicsSystem) for a default-constructible
// type.
#define PEL_REGISTER_SYSTEM(T)                                          \
    [[maybe_unused]] static const bool pel_system_registered_##T = [] { \
        ::engine::EngineSystems::Add(new T());                          \
        return true;                                                    \
    }()

}  // namespace engine
