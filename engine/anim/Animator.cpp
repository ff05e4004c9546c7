/*
 * Runs a state machine for each animator. The system calls Tick once a frame; Tick saves up time
 * for slowed animators, then either just steps the clock or runs Advance, which makes at most one
 * state switch, fires the clip events crossed and updates the state's behaviours. Parameter
 * setters and Play record what the next Advance acts on. Callbacks may switch off, reset or
 * destroy the animator in the middle of this, so the code checks Alive after them and stops when
 * it fails.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/EngineSystem.h"

namespace engine {

// Advances every live animator once a frame, after LateUpdate, in the order they were switched on.
class AnimatorSystem final : public EngineSystem {
public:
    // The id goes with the pointer so that an entry can be checked through Object::Resolve without
    // touching an animator that may be freed.
    struct Entry {
        Animator* animator;
        ObjectId id;
    };
    // Switched-on animators, in the order they were switched on. An animator leaves the list
    // when it is switched off (also on its way to being destroyed); a scene unload frees them
    // without that, and the list is cleaned then.
    static std::vector<Entry>& Live() {
        static std::vector<Entry> live;
        return live;
    }
    // Moves on whenever the list changes.
    static uint64_t& Changes() {
        static uint64_t changes = 0;
        return changes;
    }

    void OnAnimate(float dt, float unscaled_dt) override {
        // A copy: callbacks switch animators on and off. Ones switched on now start next frame.
        // While no animator was switched on or off since the copy, every one in it is alive,
        // switched on and not being destroyed, so the checks are only made after a change.
        snapshot_ = Live();
        // Read after the copy is taken; a different count later in the loop means the copy may
        // hold stale entries.
        const uint64_t changes = Changes();
        const size_t count = snapshot_.size();
        constexpr size_t kAhead = 16;
        for (size_t i = 0; i < count; ++i) {
            // Hints the processor to load the fields Tick needs sixteen entries early. With 20
            // animators only entries 0 to 3 look ahead; the bound keeps the index inside the list.
            if (i + kAhead < count) {
                const Animator* ahead = snapshot_[i + kAhead].animator;
                __builtin_prefetch(&ahead->speed);
                __builtin_prefetch(&ahead->normalized_time_);
            }
            const Entry& e = snapshot_[i];
            Animator* a = e.animator;
            // Resolve comes first in the chain, so a freed animator ends the test before
            // isDestroying would read it.
            if (Changes() != changes &&
                (Object::Resolve(e.id) != a || a->isDestroying() || !a->isActiveAndEnabled()))
                continue;
            a->Tick(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled_dt : dt);
        }
        // Clearing keeps the vector's capacity, so the next frame's copy can reuse the storage.
        snapshot_.clear();
    }

    void OnSceneUnloaded() override {
        ++Changes();
        // The stored pointers are only compared here, never followed, because the animators may
        // already be gone.
        std::erase_if(Live(), [](const Entry& e) { return Object::Resolve(e.id) != e.animator; });
    }

private:
    std::vector<Entry> snapshot_;
};
PEL_REGISTER_SYSTEM(AnimatorSystem);

PEL_REGISTER_COMPONENT(Animator)
void Animator::Reflect(TypeBuilder<Animator>& r) {
    PEL_FIELD(r, controller);
    PEL_FIELD(r, speed);
    PEL_FIELD(r, updateMode);
    PEL_FIELD(r, keepAnimatorStateOnDisable);
}

namespace {
const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Whether a method registered with `method_argument` can take the event's argument; SendMessage
// would fail on a mismatch.
bool ArgumentFits(const std::string& method_argument, const Json& argument) {
    // No argument suits every method, and a method that takes nothing accepts every argument.
    if (argument.is_null() || method_argument.empty())
        return true;
    // A whole number such as 2 fits both int and float, while 1.5 fits only float.
    if (method_argument == "int")
        return argument.is_number_integer();
    if (method_argument == "float")
        return argument.is_number();
    if (method_argument == "string")
        return argument.is_string();
    return false;
}
}  // namespace

// ---- Lifecycle -----------------------------------------------------------------------------

void Animator::OnEnable() {
    // An animator that is still bound is not bound again, so a state kept through a disable
    // carries on from where it was.
    if (!Bound())
        Bind();
    ++AnimatorSystem::Changes();
    AnimatorSystem::Live().push_back({this, id()});
}

void Animator::OnDisable() {
    // An OnAnimate loop already under way sees the new count and starts checking its remaining
    // entries, which may include this one.
    ++AnimatorSystem::Changes();
    auto& live = AnimatorSystem::Live();
    auto it = std::find_if(live.begin(), live.end(),
                           [this](const AnimatorSystem::Entry& e) { return e.animator == this; });
    if (it != live.end())
        live.erase(it);
    // The reset also moves the epoch, so an Advance further up the stack stops even if the
    // animator is switched on again before control returns to it.
    if (Bound() && !keepAnimatorStateOnDisable)
        ResetToDefaults();
}

void Animator::SetUpdateInterval(int frames) {
    // Zero and negative intervals count as 1, which updates on every tick.
    frames = std::max(frames, 1);
    if (frames == update_interval_)
        return;
    // With an interval of 3, ids whose index is 6, 7 and 8 start at 0, 1 and 2 waited frames, so
    // they first update on the third, second and first tick.
    update_interval_ = frames;
    // Animators slowed down together take turns rather than all updating on the same frame; the
    // time they wait is summed either way.
    if (frames > 1)
        frames_waited_ = static_cast<int>(id().index % static_cast<uint32_t>(frames));
}

void Animator::Bind() {
    const AnimatorController* c = controller.get();
    bound_to_ = c;
    if (c == nullptr)
        return;
    behaviours_.clear();
    // Instances are laid out state by state in the controller's order; BehavioursOf cuts out a
    // state's share by firstBehaviour, so this order must not change.
    for (const AnimatorState& state : c->states()) {
        for (const AnimatorStateBehaviour& spec : state.behaviours) {
            // Each animator gets its own instances, filled from the prototype's fields, so values
            // one of them changes do not show up in another animator.
            auto instance = spec.type->create();
            CopyFields(*spec.type->type, spec.type->holder(spec.prototype.get()),
                       spec.type->holder(instance.get()), CloneContext{});
            behaviours_.push_back(std::move(instance));
        }
    }
    behaviours_.shrink_to_fit();
    ResetToDefaults();
}

void Animator::ResetToDefaults() {
    // Moves even when there is no controller, so that an Advance begun before the reset finds its
    // guard out of date.
    ++epoch_;
    const AnimatorController* c = controller.get();
    if (c == nullptr)
        return;
    // One slot for each parameter, at the controller's index. A slot holds a float, an int and a
    // bool, and the parameter's type decides which is used; triggers use the bool.
    values_.assign(c->parameters().size(), Value{});
    for (size_t i = 0; i < values_.size(); ++i) {
        const AnimatorParameter& p = c->parameters()[i];
        values_[i] = Value{p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    state_ = c->defaultState();
    changed_ = true;
    normalized_time_ = 0.0;
    last_from_ = 0.0;
    // With this false the next Advance enters the default state and calls OnStateEnter, but no
    // OnStateExit runs for the state dropped here.
    entered_ = false;
    entering_ = true;
    play_pending_ = false;
}

// ---- Parameters ----------------------------------------------------------------------------

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    // The list belongs to this animator, so the same problem on two animators is logged once for
    // each of them.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end())
        return;
    warned_.push_back(key);
    Log::Warning("Animator on \"{}\": {}", gameObject()->path(), message);
}

int Animator::Parameter(std::string_view name, AnimatorParameterType type,
                        const char* caller) const {
    return Parameter(name, type, type, caller);
}

// Returns the parameter's index, or -1 after a warning when the controller, the name or the type
// does not fit. Callers must stop on -1 before indexing values_. A parameter of either given type
// is accepted.
int Animator::Parameter(std::string_view name, AnimatorParameterType type,
                        AnimatorParameterType or_type, const char* caller) const {
    const AnimatorController* c = controller.get();
    if (c == nullptr) {
        WarnOnce("", "it has no controller, so " + std::string(caller) + " does nothing");
        return -1;
    }
    int index = c->FindParameter(name);
    if (index < 0) {
        WarnOnce(std::string(name),
                 "parameter \"" + std::string(name) + "\" does not exist in " + c->file());
        return -1;
    }
    if (c->parameters()[index].type != type && c->parameters()[index].type != or_type) {
        WarnOnce(std::string(name), std::string(caller) + " on parameter \"" + std::string(name) +
                                        "\", which is a " + TypeName(c->parameters()[index].type) +
                                        " in " + c->file());
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = Parameter(name, AnimatorParameterType::Bool, "SetBool");
    if (i < 0)
        return;
    // Binding has to come before the write: it creates the slots and fills them with defaults, and
    // would overwrite a value stored earlier.
    if (!Bound())
        Bind();
    // Writing the value already held leaves changed_ alone, so code that sets a parameter every
    // frame does not force a transition search every frame.
    if (values_[i].b != value) {
        values_[i].b = value;
        changed_ = true;
    }
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = Parameter(name, AnimatorParameterType::Float, "SetFloat");
    if (i < 0)
        return;
    if (!Bound())
        Bind();
    if (values_[i].f != value) {
        values_[i].f = value;
        changed_ = true;
    }
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = Parameter(name, AnimatorParameterType::Int, "SetInteger");
    if (i < 0)
        return;
    if (!Bound())
        Bind();
    if (values_[i].i != value) {
        values_[i].i = value;
        changed_ = true;
    }
}

void Animator::SetTrigger(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger");
    if (i < 0)
        return;
    if (!Bound())
        Bind();
    // A trigger is a flag and not a count: two calls before a transition takes it act as one.
    if (values_[i].b != true) {
        values_[i].b = true;
        changed_ = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (i < 0)
        return;
    if (!Bound())
        Bind();
    if (values_[i].b != false) {
        values_[i].b = false;
        changed_ = true;
    }
}

bool Animator::GetBool(std::string_view name) const {
    // Triggers read as bools too: set until a transition takes them.
    int i = Parameter(name, AnimatorParameterType::Bool, AnimatorParameterType::Trigger, "GetBool");
    if (i < 0)
        return false;
    // An unbound animator has no slots yet, so the controller's default is what it reads.
    return Bound() ? values_[i].b : controller->parameters()[i].defaultBool;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    if (i < 0)
        return 0.0f;
    return Bound() ? values_[i].f : controller->parameters()[i].defaultFloat;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    if (i < 0)
        return 0;
    return Bound() ? values_[i].i : controller->parameters()[i].defaultInt;
}

// ---- States --------------------------------------------------------------------------------

void Animator::Play(std::string_view stateName) {
    // Negative infinity marks that no time was given; the full overload tests for it.
    Play(stateName, -1, -std::numeric_limits<float>::infinity());
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const AnimatorController* c = controller.get();
    if (c == nullptr) {
        WarnOnce("", "it has no controller, so Play does nothing");
        return;
    }
    // Both 0 and -1 stand for the only layer.
    if (layer != 0 && layer != -1) {
        WarnOnce("layer " + std::to_string(layer),
                 "layer " + std::to_string(layer) + " does not exist (only layer 0 does)");
        return;
    }
    int target = c->FindState(stateName);
    if (target < 0) {
        WarnOnce("state " + std::string(stateName),
                 "state \"" + std::string(stateName) + "\" does not exist in " + c->file());
        return;
    }
    if (!Bound())
        Bind();
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        // No time given: carry on with the state when it is already the one playing.
        if (play_pending_ && pending_state_ == target)
            return;
        // The state is already running, so a switch still waiting is cancelled: while A plays,
        // Play of B and then of A leaves A running undisturbed.
        if (state_ == target) {
            play_pending_ = false;
            return;
        }
        normalizedTime = 0.0f;
    }
    // Only noted here. The next Advance makes the switch, and a later Play before then replaces
    // this one.
    play_pending_ = true;
    pending_state_ = target;
    pending_time_ = normalizedTime;
}

const AnimatorState* Animator::current() const {
    const AnimatorController* c = controller.get();
    if (c == nullptr)
        return nullptr;
    // Before binding, the default state is reported, the one the animator will start in.
    return &c->states()[Bound() ? state_ : c->defaultState()];
}

AnimatorStateInfo Animator::InfoOf(const AnimatorState& state) const {
    AnimatorStateInfo info;
    info.name = state.name;
    info.normalizedTime = Bound() ? static_cast<float>(normalized_time_) : 0.0f;
    info.length = state.length;
    info.speed = state.speed;
    if (state.speedParameter >= 0) {
        info.speedMultiplier = Bound()
                                   ? values_[state.speedParameter].f
                                   : controller->parameters()[state.speedParameter].defaultFloat;
    }
    info.loop = state.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0 && layer != -1) {
        WarnOnce("layer " + std::to_string(layer),
                 "layer " + std::to_string(layer) + " does not exist (only layer 0 does)");
        return {};
    }
    const AnimatorState* state = current();
    return state != nullptr ? InfoOf(*state) : AnimatorStateInfo{};
}

std::string_view Animator::currentStateName() const {
    const AnimatorState* state = current();
    return state != nullptr ? std::string_view(state->name) : std::string_view();
}

// ---- Update --------------------------------------------------------------------------------

std::span<const std::unique_ptr<StateMachineBehaviour>> Animator::BehavioursOf(int state) const {
    // The controller the instances were made for.
    const AnimatorState& s = bound_to_->states()[static_cast<size_t>(state)];
    // The span points into behaviours_. Bind rebuilds that vector and moves the epoch, so a loop
    // over the span must stop as soon as Alive fails.
    return {behaviours_.data() + s.firstBehaviour, s.behaviours.size()};
}

bool Animator::Alive(const Guard& guard) const {
    // Resolve first: nothing of `this` is read once the component is gone.
    if (Object::Resolve(guard.id) != this)
        return false;
    // The epoch catches a callback that switched the animator off and on again with a reset, which
    // the other tests would miss.
    return epoch_ == guard.epoch && Bound() && !isDestroying() && !gameObject()->isDestroying() &&
           isActiveAndEnabled();
}

void Animator::Tick(float dt) {
    // The last two tests pick up what is left from a longer interval: once it drops to 1, the next
    // tick spends the saved time and clears the counters.
    if (update_interval_ > 1 || waited_dt_ != 0.0f || frames_waited_ != 0) {
        waited_dt_ += dt;
        // Starting from zero waited frames, an interval of 3 with ticks of 0.02 s gives one update
        // of 0.06 s.
        if (update_interval_ > 1 && ++frames_waited_ < update_interval_)
            return;
        dt = waited_dt_;
        waited_dt_ = 0.0f;
        frames_waited_ = 0;
    }
    // The last Advance found nothing to do but step the clock. Parameter writes, Play and speed
    // can change between ticks, so they are tested again; the multiplier need not be, since
    // writing its parameter sets changed_.
    if (quiet_ && !changed_ && !play_pending_ && speed == quiet_speed_ && Bound()) {
        // What a full update would do here: no switch can be due, no event or behaviour runs.
        const double from = normalized_time_;
        last_from_ = from;
        normalized_time_ =
            from + StepOf(dt, speed, controller->states()[state_], quiet_multiplier_);
        return;
    }
    Advance(dt);
}

void Animator::NoteQuiet(const AnimatorState& state, double multiplier) {
    quiet_ = false;
    // A switch leaves changed_ set, so a state cannot be quiet in the Advance that enters it; a
    // later one must first search the transitions and find none.
    if (!entered_ || changed_ || play_pending_ || entering_ || !state.events.empty() ||
        state.waitsOnTime)
        return;
    for (const auto& behaviour : BehavioursOf(state_)) {
        // The short path in Tick skips OnStateUpdate, so a single behaviour that is not steady
        // keeps the animator on the full path.
        if (!behaviour->UpdateIsSteady())
            return;
    }
    quiet_ = true;
    quiet_speed_ = speed;
    quiet_multiplier_ = multiplier;
}

void Animator::Advance(float dt) {
    // Cleared up front, so an early return below leaves the full path in force for the next tick.
    quiet_ = false;
    const AnimatorController* c = controller.get();
    if (c == nullptr)
        return;
    if (!Bound())
        Bind();
    // Taken after Bind, which moves the epoch through ResetToDefaults; a guard made earlier would
    // fail at its first check.
    const Guard guard{id(), epoch_};

    // A requested Play goes before any transition, and before the default state if that was not
    // entered yet. The flag is cleared before the switch so that a Play made by a callback waits
    // for the next Advance.
    if (play_pending_) {
        play_pending_ = false;
        if (!SwitchTo(pending_state_, pending_time_, guard))
            return;
    } else if (!entered_) {
        if (!SwitchTo(state_, normalized_time_, guard))
            return;
    } else if (!changed_ && !c->states()[state_].waitsOnTime) {
        // Nothing a transition reads has changed since none was found.
    } else if (const AnimatorTransition* t = FindTransition()) {
        // Only the triggers of the transition taken are used up; others stay set. This happens
        // before the switch, so a trigger set again by an exit or enter callback survives.
        for (const AnimatorCondition& condition : t->conditions) {
            if (c->parameters()[condition.parameter].type == AnimatorParameterType::Trigger) {
                values_[condition.parameter].b = false;
            }
        }
        if (!SwitchTo(t->to, t->offset, guard))
            return;
    } else {
        // Nothing passed, so later calls skip the search until a parameter changes, unless the
        // state waits on time.
        changed_ = false;
    }

    // After a switch this is the new state, which is stepped by dt within the same call.
    const AnimatorState& state = c->states()[state_];
    const double multiplier = state.speedParameter >= 0 ? values_[state.speedParameter].f : 1.0;
    const double step = StepOf(dt, speed, state, multiplier);
    const double from = normalized_time_;
    const double to = from + step;
    // An event exactly at the starting point fires only on the first step after entry. On later
    // steps the previous step has already fired it as its end point.
    const bool include_from = entering_;
    entering_ = false;
    last_from_ = from;
    if (!state.events.empty() && !FireEvents(state, from, to, include_from, guard))
        return;
    // FireEvents leaves the clock at the last event fired, so the end of the step is stored after
    // it and before the behaviours read the time.
    normalized_time_ = to;

    const AnimatorStateInfo info = InfoOf(state);
    for (const auto& behaviour : BehavioursOf(state_)) {
        behaviour->OnStateUpdate(*this, info, 0);
        if (!Alive(guard))
            return;
    }
    const double next_multiplier =
        state.speedParameter >= 0 ? values_[state.speedParameter].f : 1.0;
    NoteQuiet(state, next_multiplier);
}

bool Animator::SwitchTo(int target, double normalized_time, const Guard& guard) {
    const AnimatorController* c = controller.get();
    if (entered_) {
        // Cleared first, so a switch cut short by a callback never exits the state twice.
        entered_ = false;
        // Built before state_ and the clock change, so exit callbacks see the old state and the
        // time it reached.
        const AnimatorStateInfo info = InfoOf(c->states()[state_]);
        for (const auto& behaviour : BehavioursOf(state_)) {
            behaviour->OnStateExit(*this, info, 0);
            if (!Alive(guard))
                return false;
        }
    }
    state_ = target;
    // The new state's transitions have not been tried yet, so the next Advance must search them.
    changed_ = true;
    normalized_time_ = normalized_time;
    // Forgets the old state's last step, so ExitTimeReached cannot count a point crossed there.
    last_from_ = normalized_time;
    entering_ = true;
    // Set before the callbacks, so an entry cut short is not repeated if the animator resumes with
    // its state kept.
    entered_ = true;
    const AnimatorStateInfo info = InfoOf(c->states()[state_]);
    for (const auto& behaviour : BehavioursOf(state_)) {
        behaviour->OnStateEnter(*this, info, 0);
        if (!Alive(guard))
            return false;
    }
    return true;
}

// Returns the first transition that passes, trying any-state ones before the state's own and each
// list in its order, or null if none does. Nothing is changed here; Advance clears the triggers.
const AnimatorTransition* Animator::FindTransition() const {
    const AnimatorController* c = controller.get();
    const AnimatorState& state = c->states()[state_];
    auto passes = [&](const AnimatorTransition& t) {
        // An exit time is an extra condition: the listed conditions must hold as well, and a
        // transition with neither passes at once.
        if (t.exitTime && !ExitTimeReached(state, *t.exitTime))
            return false;
        for (const AnimatorCondition& condition : t.conditions) {
            if (!ConditionHolds(condition))
                return false;
        }
        return true;
    };
    for (int index : c->anyStateTransitions()) {
        const AnimatorTransition& t = c->transitions()[index];
        // Without this skip, a condition that stays true would restart the state on each search.
        if (!t.canTransitionToSelf && t.to == state_)
            continue;
        if (passes(t))
            return &t;
    }
    for (int index : state.transitions) {
        const AnimatorTransition& t = c->transitions()[index];
        if (passes(t))
            return &t;
    }
    return nullptr;
}

bool Animator::ExitTimeReached(const AnimatorState& state, float exit_time) const {
    const double nt = normalized_time_;
    if (nt < exit_time)
        return false;
    // For a clip that does not loop, or an exit time of a whole pass or more, a point once reached
    // stays reached.
    if (!state.loop || exit_time >= 1.0f)
        return true;
    // A point in every loop pass: past it in this pass, or crossed during the last step (a step
    // that wrapped into the next pass before reaching it again).
    if (nt - std::floor(nt) >= exit_time)
        return true;
    // Exit time 0.9 and a step from 1.85 to 2.05: the last such point is floor(1.15) + 0.9 = 1.9,
    // which is after 1.85, so it counts. After the next step, from 2.05 to 2.25, it is still 1.9
    // and no longer does.
    const double last_point = std::floor(nt - exit_time) + exit_time;
    return last_point > last_from_;
}

bool Animator::ConditionHolds(const AnimatorCondition& condition) const {
    const Value& v = values_[condition.parameter];
    // Greater and Less compare a float parameter with threshold and other types with intThreshold;
    // Equals and NotEqual read only the int slot.
    const bool is_float =
        controller->parameters()[condition.parameter].type == AnimatorParameterType::Float;
    switch (condition.mode) {
        case AnimatorConditionMode::If:
            return v.b;
        case AnimatorConditionMode::IfNot:
            return !v.b;
        case AnimatorConditionMode::Greater:
            return is_float ? v.f > condition.threshold : v.i > condition.intThreshold;
        case AnimatorConditionMode::Less:
            return is_float ? v.f < condition.threshold : v.i < condition.intThreshold;
        case AnimatorConditionMode::Equals:
            return v.i == condition.intThreshold;
        case AnimatorConditionMode::NotEqual:
            return v.i != condition.intThreshold;
    }
    return false;
}

// Fires the events between two normalised times in the order the clock meets them, and returns
// false as soon as a callback ends the guarded run.
bool Animator::FireEvents(const AnimatorState& state, double from, double to, bool include_from,
                          const Guard& guard) {
    // An event at clip point e of loop pass k happens at normalised time k + e. A clip that does
    // not loop has one pass. Going backwards visits the same points in reverse.
    const auto& events = state.events;
    const bool forward = to >= from;
    const double k_from = state.loop ? std::floor(from) : 0.0;
    const double k_to = state.loop ? std::floor(to) : 0.0;
    auto crossed = [&](double at) {
        if (at == from)
            return include_from;
        // The end point counts and the start does not, so steps that meet at an event fire it once
        // between them. A step of zero length can fire only through include_from.
        return forward ? (at > from && at <= to) : (at < from && at >= to);
    };
    // In a loop, a step from 0.9 to 1.6 visits passes 0 and 1: an event at 0.5 is behind the start
    // in pass 0 and fires at 1.5 in pass 1.
    for (double k = k_from; forward ? k <= k_to : k >= k_to; k += forward ? 1.0 : -1.0) {
        for (size_t n = 0; n < events.size(); ++n) {
            // The list is read from its end when going backwards; callbacks come in time order
            // only if the events are stored in time order.
            const AnimationEvent& e = events[forward ? n : events.size() - 1 - n];
            const double at = k + e.normalizedTime;
            if (!crossed(at))
                continue;
            normalized_time_ = at;  // callbacks read the event's own time
            Fire(state, e);
            if (!Alive(guard))
                return false;
        }
    }
    return true;
}

void Animator::Fire(const AnimatorState& state, const AnimationEvent& event) {
    GameObject* go = gameObject();
    // All components are checked before anything is sent, so one method that cannot take the
    // argument withholds the event from every receiver.
    for (const auto& component : go->components()) {
        const MethodInfo* m = component->GetType().FindMethod(event.function);
        if (m != nullptr && !ArgumentFits(m->argument, event.argument)) {
            WarnOnce("event " + event.function,
                     "animation event \"" + event.function + "\" of state \"" + state.name +
                         "\" in " + controller->file() + " passes " + event.argument.dump() +
                         " but " + component->GetType().name + "." + event.function + " takes " +
                         (m->argument.empty() ? "nothing" : m->argument));
            return;
        }
    }
    int called =
        go->SendMessage(event.function, event.argument.is_null() ? nullptr : &event.argument);
    // Shares its warning key with the mismatch above, so each event function is reported at most
    // once per animator.
    if (called == 0) {
        WarnOnce("event " + event.function, "animation event \"" + event.function +
                                                "\" of state \"" + state.name + "\" in " +
                                                controller->file() + " has no receiver");
    }
}

}  // namespace engine
