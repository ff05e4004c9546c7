// The on-screen controls the keyboard and controller work from the desktop: holding the dive
// keys moves the dive slider, the context key presses the first context button on show.
#pragma once

#include "app/InputBindings.h"

namespace pelagic_app {

// Moves the bindings' dive slider by `direction` (+1 up, -1 down, 0 nothing) x perSecond x `dt`,
// within its range and notifying its listeners, as a drag would. No such slider, or one that is
// not interactable: nothing. Returns whether the value changed.
bool MoveDiveSlider(const InputBindings::Dive& dive, int direction, float dt);
// Clicks the first button of the list whose object is shown and that is interactable. Returns
// whether one was pressed.
bool PressContextButton(const InputBindings::Context& context);

}  // namespace pelagic_app
