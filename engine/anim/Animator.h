// Plays a creature's (or a UI element's) animation state machine from its controller file: game
// code writes parameters and plays states by name, transitions pick the next state, animation
// events call methods by name on the object's components and state behaviours hear about entering,
// staying in and leaving states. The client turns the current state into procedural motion.
//
// Animators advance once a frame, after every LateUpdate, by the frame's scaled time (unscaled with
// `updateMode` UnscaledTime) times `speed` times the state's speed. Disabled animators and
// animators on inactive objects stand still. One update, in order:
//   1. At most one state switch: a state asked for with Play since the last update; else, right
//      after binding or a reset, the entry into the default state; else the first transition whose
//      exit time and conditions hold, trying any-state transitions first, then the current state's
//      own, each in file order. Taking a transition unsets the triggers its conditions use.
//      A switch calls OnStateExit on the old state's behaviours (not when the old state was never
//      entered), then moves to the new state, then calls OnStateEnter on the new state's.
//   2. Time moves on; animation events whose clip time was crossed fire in time order, once per
//      loop pass (on entering a state, events at its start time fire too).
//   3. OnStateUpdate on the current state's behaviours.
// Transitions are looked for only when one can have come true: after a parameter was written with
// a new value, after a state switch, or in a state with an exit-time transition; otherwise step 1
// is skipped (time, events and behaviours still run).
//
// Quiet animators: an animator in a looping or held state without events, exit-time transitions
// or behaviours (other than steady ones) whose parameters, speed and state did not change since
// its last update only moves its time on; it does just that, with the same arithmetic, so every
// later frame reads the same values as if it had been updated in full.
//
// SetUpdateInterval(n) advances the animator every nth frame by the summed time of the frames
// between (creatures far from the whale); an update then does everything above at once.
//
// Switching the animator off (or its object) resets it, as engines do by default: parameters back
// to their defaults and the default state entered again on the next update, without exit
// callbacks. `keepAnimatorStateOnDisable` keeps state, time and parameters instead.
#pragma once

#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/scene/Reflection.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };
PEL_ENUM(AnimatorUpdateMode, Normal, UnscaledTime)

class Animator final : public Component {
    PEL_COMPONENT(Animator)
public:
    // Scene-set (or game-set on an animator added at run time); a different controller takes
    // effect at the next call or update, from its default state and parameter defaults.
    AssetRef<AnimatorController> controller;
    // Scene-set or game-set; playback rate multiplier, 1 is normal, negative plays backwards.
    float speed = 1.0f;
    // Scene-set; Normal follows scaled game time (stops while paused), UnscaledTime does not.
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // Scene-set; true keeps state, time and parameters while switched off.
    bool keepAnimatorStateOnDisable = false;

    // Parameters by name. A name the controller lacks, or of another type, logs one warning per
    // animator and name and does nothing (getters then read false / 0). GetBool also reads a
    // trigger.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    // Stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    // Jumps to a state at the next update (see the order above). Without a time, playing the state
    // the animator is already in changes nothing; with one (normalised, 0 = start) the state is
    // left and entered again there. Layer 0 (or -1, "the first layer") is the only layer.
    void Play(std::string_view stateName);
    void Play(std::string_view stateName, int layer,
              float normalizedTime = -std::numeric_limits<float>::infinity());

    // Layer 0 only; an animator without a controller reads an empty name.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    std::string_view currentStateName() const;
    bool hasController() const { return controller.get() != nullptr; }

    // Advance every `frames`th frame (1, the default, is every frame) by the time summed since
    // the last update. Going back to 1 catches up at the next frame. Below 1 reads as 1.
    void SetUpdateInterval(int frames);
    int updateInterval() const { return update_interval_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;

    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    // What an update checks after every callback to know it may go on.
    struct Guard {
        ObjectId id;
        uint64_t epoch = 0;
    };

    // One update of `dt` seconds (already chosen by update mode).
    void Advance(float dt);
    // A frame of `dt` seconds as the system hands it over: waits out the update interval, then
    // moves time on alone while quiet, else updates in full.
    void Tick(float dt);
    // Whether the next update can only move time on; noted at the end of a full update.
    void NoteQuiet(const AnimatorState& state, double multiplier);
    static double StepOf(float dt, float speed, const AnimatorState& state, double multiplier) {
        return static_cast<double>(dt) * speed * state.speed * multiplier / state.length;
    }
    bool Bound() const { return bound_to_ != nullptr && bound_to_ == controller.get(); }
    void Bind();
    void ResetToDefaults();
    // Index of a parameter of `type`, or -1 after warning once.
    int Parameter(std::string_view name, AnimatorParameterType type, const char* caller) const;
    int Parameter(std::string_view name, AnimatorParameterType type, AnimatorParameterType or_type,
                  const char* caller) const;
    void WarnOnce(const std::string& key, const std::string& message) const;
    const AnimatorState* current() const;
    AnimatorStateInfo InfoOf(const AnimatorState& state) const;
    bool Alive(const Guard& guard) const;
    // False when a callback ended the update.
    bool SwitchTo(int state, double normalized_time, const Guard& guard);
    const AnimatorTransition* FindTransition() const;
    bool ExitTimeReached(const AnimatorState& state, float exit_time) const;
    bool ConditionHolds(const AnimatorCondition& condition) const;
    bool FireEvents(const AnimatorState& state, double from, double to, bool include_from,
                    const Guard& guard);
    void Fire(const AnimatorState& state, const AnimationEvent& event);

    // The controller the runtime state below was made for; a controller set later binds again.
    const AnimatorController* bound_to_ = nullptr;
    bool entered_ = false;   // OnStateEnter ran for the current state
    bool entering_ = false;  // the next time step starts the state (events at its start fire)
    bool play_pending_ = false;
    // A parameter changed (or the state did) since transitions were last looked for: a state that
    // does not wait on time can only move on when this is set.
    bool changed_ = true;
    int pending_state_ = -1;
    double pending_time_ = 0.0;
    int state_ = -1;
    double normalized_time_ = 0.0;
    double last_from_ = 0.0;  // normalised time before the last step, for exit-time checks
    uint64_t epoch_ = 0;      // moves on every reset, so an update interrupted by one stops
    // Quiet (see above): the state, speed and speed multiplier the next time step uses. Any
    // parameter change, Play, reset or switch clears it.
    bool quiet_ = false;
    float quiet_speed_ = 0.0f;
    double quiet_multiplier_ = 1.0;
    int update_interval_ = 1;
    int frames_waited_ = 0;
    float waited_dt_ = 0.0f;
    std::vector<Value> values_;
    // The current state's behaviour instances (a range of behaviours_).
    std::span<const std::unique_ptr<StateMachineBehaviour>> BehavioursOf(int state) const;

    // One instance per behaviour entry of each state, state after state (see
    // AnimatorState::firstBehaviour), made once at binding.
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours_;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
