// Relays animation events, which call fixed method names, to actions registered at run time: a
// creature registers its attack here so that its attack animation can land the bite.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

class AnimationEventRef final : public engine::Component {
    PEL_COMPONENT(AnimationEventRef)
public:
    // One registered action and the name of its method, for display.
    struct Action {
        engine::Delegate<> call;
        std::string name;
    };

    std::vector<Action> MethodsToCall;  // from Init
    std::vector<std::string> _methods;  // the actions' method names, from Init

    // Replaces the registered actions.
    void Init(std::vector<Action> actions);

    // Each runs the action at its position (first ... sixth) when there is one.
    void Method1() { Call(0); }
    void Method2() { Call(1); }
    void Method3() { Call(2); }
    void Method4() { Call(3); }
    void Method5() { Call(4); }
    void Method6() { Call(5); }

private:
    void Call(size_t index);
};

}  // namespace pelagic
