// A creature's animation graph, read from a controller file (assets/animators/*.json): parameters,
// states with their clip timing, animation events and behaviours, and the transitions between
// them. Controllers load once and are shared by every animator that names them; an animator keeps
// its own parameter values, time and behaviour instances. The file format is described in
// docs/engine-anim.md.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/platform/Result.h"
#include "engine/scene/Asset.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;  // bools; triggers always start unset
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;  // floats: greater / less
    int intThreshold = 0;    // ints: greater / less / equals / notEqual
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // Normalised time of the source state from which the transition may be taken. Below 1 on a
    // looping state it applies to every loop pass; otherwise it is a total (1.5 = one and a half
    // passes).
    std::optional<float> exitTime;
    float duration = 0.0f;  // seconds; read but not blended, every switch is instant
    float offset = 0.0f;    // normalised time the destination state starts at
    // Any-state transitions only: may restart the state the animator is already in.
    bool canTransitionToSelf = true;
};

struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip, 0..length
    float normalizedTime = 0.0f;
    std::string function;     // method called by name on every component of the object
    nlohmann::json argument;  // null, or one int, float or string passed to the method
};

struct AnimatorStateBehaviour {
    const StateBehaviourType* type = nullptr;
    // Holds the field values from the file; each animator gets a copy.
    std::unique_ptr<StateMachineBehaviour> prototype;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;      // clip seconds at speed 1, > 0
    float speed = 1.0f;       // playback rate of the state; negative plays backwards
    int speedParameter = -1;  // a float parameter multiplying `speed`, or -1
    bool loop = false;
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<AnimatorStateBehaviour> behaviours;
    // Where this state's behaviours start in an animator's instances, which are kept state
    // after state in one list.
    int firstBehaviour = 0;
    std::vector<int> transitions;  // indices into the controller's transitions, in file order
    // A transition out of it (its own or from any state) has an exit time, so time alone can
    // take it. Otherwise only a parameter write (by game code, an event or a behaviour) can.
    bool waitsOnTime = true;
};

class AnimatorController {
public:
    // Reads a controller document. `file` names it in messages, which read
    // "<file>: <JSON pointer>: <what was expected>".
    static Result<std::unique_ptr<AnimatorController>> FromJson(const nlohmann::json& document,
                                                                const std::string& file);
    static Result<std::unique_ptr<AnimatorController>> FromText(const std::string& text,
                                                                const std::string& file);

    const std::string& file() const { return file_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    // Any-state transitions, in file order; they are tried before the current state's own.
    const std::vector<int>& anyStateTransitions() const { return any_state_; }
    int defaultState() const { return default_state_; }

    // -1 when there is none by that name.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

private:
    friend class ControllerReader;

    std::string file_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<int> any_state_;
    int default_state_ = 0;
};

// Scene fields name controllers by asset path: "controller": "animators/shark.json".
template <>
struct AssetTraits<AnimatorController> {
    static constexpr const char* kKind = "animator controller";
    static Result<const AnimatorController*> Load(const std::string& relative_path);
};

}  // namespace engine
