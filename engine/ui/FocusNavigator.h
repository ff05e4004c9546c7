// Keyboard and controller use of a screen's buttons: the arrow keys move the focus to the nearest
// shown, pressable button in that direction, Return or Space presses the focused one, and Escape
// runs `back`. Of several live navigators (a panel over its screen) only the one switched on last
// acts. The focused button is drawn with its highlight tint. The client turns a controller's
// d-pad, A and B into the arrow keys, Return and Escape while any navigator is on (AnyLive).
#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"

namespace engine {


class FocusNavigator final : public Component {
    PEL_COMPONENT(FocusNavigator)
public:
    Handle<Button> firstSelected;  // focused by the first arrow press; scene-set, optional
    UiEvent<> back;                // Escape; scene-set

    Button* focused() const { return focused_.get(); }
    // True while some navigator is switched on: a screen that takes the arrow keys is up.
    static bool AnyLive();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<Button*> Candidates() const;
    void Focus(Button* button);
    void Move(Vector2 direction);

    Handle<Button> focused_;
};

}  // namespace engine
