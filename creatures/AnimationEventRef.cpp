/*
 * Runs registered actions by position when an animation event calls a numbered method. Init
 * replaces the actions and their display names together.
 */
#include "creatures/AnimationEventRef.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(AnimationEventRef)
void AnimationEventRef::Reflect(engine::TypeBuilder<AnimationEventRef>& r) {
    PEL_METHOD(r, Method1);
    PEL_METHOD(r, Method2);
    PEL_METHOD(r, Method3);
    PEL_METHOD(r, Method4);
    PEL_METHOD(r, Method5);
    PEL_METHOD(r, Method6);
}

void AnimationEventRef::Init(std::vector<Action> actions) {
    MethodsToCall = std::move(actions);
    _methods.clear();
    for (const Action& a : MethodsToCall)
        _methods.push_back(a.name);
}

void AnimationEventRef::Call(size_t index) {
    // An event without an action at its position, or one fired before Init, does nothing.
    if (index >= MethodsToCall.size())
        return;
    // Copied: the action may register new ones.
    const engine::Delegate<> call = MethodsToCall[index].call;
    if (call)
        call();
}

}  // namespace pelagic
