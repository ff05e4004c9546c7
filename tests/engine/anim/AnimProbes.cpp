/*
 * Turns what an animator does into lines of text in one function-static list, so that a test can
 * compare whole sequences. Animation events reach the reflected AnimProbe methods, which append
 * the normalised time read back from the animator, while RecordSMB writes down state callbacks.
 * The tempo behaviours write no lines and only count their updates in static members. Nothing here
 * empties the list or the counters, so a test has to.
 */
#include "tests/engine/anim/AnimProbes.h"

#include <fmt/format.h>

namespace animprobes {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

PEL_REGISTER_COMPONENT(AnimProbe)
void AnimProbe::Reflect(engine::TypeBuilder<AnimProbe>& r) {
    PEL_METHOD(r, Note);
    PEL_METHOD(r, Hit);
    PEL_METHOD(r, Tick);
    PEL_METHOD(r, Hide);
}

// Needs an Animator on the same object; the time is layer 0's at the moment of the call.
std::string AnimProbe::At() const {
    auto* animator = GetComponent<engine::Animator>();
    return fmt::format("@{:.2f}", animator->GetCurrentAnimatorStateInfo(0).normalizedTime);
}

void AnimProbe::Note(std::string what) {
    Calls().push_back("Note(" + what + ")" + At());
}
void AnimProbe::Hit(int amount) {
    Calls().push_back(fmt::format("Hit({}){}", amount, At()));
}
void AnimProbe::Tick(std::string what) {
    Calls().push_back("Tick(" + what + ")" + At());
}
void AnimProbe::Hide() {
    // Recorded first, because switching the object off can reset the animator and At() would then
    // read the reset time.
    Calls().push_back("Hide" + At());
    gameObject()->SetActive(false);
}

PEL_REGISTER_STATE_BEHAVIOUR(RecordSMB)
void RecordSMB::Reflect(engine::TypeBuilder<RecordSMB>& r) {
    PEL_FIELD(r, label);
    PEL_FIELD(r, log_updates);
}

void RecordSMB::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    Calls().push_back(fmt::format("enter:{}#{}", label, ++enters_));
}

void RecordSMB::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& info, int) {
    if (log_updates)
        Calls().push_back(fmt::format("update:{}@{:.2f}", label, info.normalizedTime));
}

void RecordSMB::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    Calls().push_back("exit:" + label);
}

void TempoSMB::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    ++(UpdateIsSteady() ? steady_updates : eager_updates);
    animator.speed = animator.GetFloat("Tempo");
}

PEL_REGISTER_STATE_BEHAVIOUR(SteadyTempoSMB)
void SteadyTempoSMB::Reflect(engine::TypeBuilder<SteadyTempoSMB>&) {}
PEL_REGISTER_STATE_BEHAVIOUR(EagerTempoSMB)
void EagerTempoSMB::Reflect(engine::TypeBuilder<EagerTempoSMB>&) {}

}  // namespace animprobes
