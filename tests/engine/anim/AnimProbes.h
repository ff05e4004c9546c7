// Test receivers for animators: a component whose methods animation events call, and a state
// behaviour that writes down its callbacks. Both record into one list, in call order.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace animprobes {

// "enter:idle#1", "exit:idle", "update:attack@0.40", "Note(swing)@0.00", "Hit(3)@0.50", ...
std::vector<std::string>& Calls();

class AnimProbe final : public engine::Component {
    PEL_COMPONENT(AnimProbe)
public:
    void Note(std::string what);
    void Hit(int amount);
    void Tick(std::string what);
    // Switches its object off, as a popup's closing event does.
    void Hide();

private:
    std::string At() const;
};

class RecordSMB final : public engine::StateMachineBehaviour {
    PEL_STATE_BEHAVIOUR(RecordSMB)
public:
    std::string label;         // controller-set; names the state in the record
    bool log_updates = false;  // controller-set; also record every OnStateUpdate

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                      int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                       int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                     int layer) override;

private:
    int enters_ = 0;  // this instance's own count, to tell shared instances apart
};

// Copies the "Tempo" parameter into the animator's speed every update, as a creature's swim
// state does. `steady` says so to the animator, which may then skip the call while nothing
// changed; a twin without it is updated in full every frame.
class TempoSMB : public engine::StateMachineBehaviour {
public:
    // OnStateUpdate calls made on steady and on eager behaviours.
    static inline int steady_updates = 0;
    static inline int eager_updates = 0;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                       int layer) override;
};
class SteadyTempoSMB final : public TempoSMB {
    PEL_STATE_BEHAVIOUR(SteadyTempoSMB)
public:
    bool UpdateIsSteady() const override { return true; }
};
class EagerTempoSMB final : public TempoSMB {
    PEL_STATE_BEHAVIOUR(EagerTempoSMB)
};

}  // namespace animprobes
