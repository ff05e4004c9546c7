// Keyboard and controller use of a screen's buttons: the arrow keys move the focus to the nearest
// shown, pressable button in that direction, Return or Space presses the focused one, and Escape
// runs `back`. Of several live navigators (a panel over its screen) only the one switched on last
// acts. The focused button is drawn with its highlight tint.
#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button;

class FocusNavigator final : public Component {
    PEL_COMPONENT(FocusNavigator)
public:
    Handle<Button> firstSelected;  // focused by the first arrow press; scene-set, optional
    UiEvent<> back;                // Escape; scene-set

    Button* focused() const { return focused_.get(); }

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
