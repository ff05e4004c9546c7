// Lets a key press a button on the same object, as a click would: the desktop's keyboard for
// the on-screen controls (Space to jump, Shift to dash). Does nothing while the button is not
// interactable, its object is switched off, or something drawn over it would take the tap (a
// modal window's shade).
#pragma once

#include "engine/input/Key.h"
#include "engine/scene/Component.h"

namespace engine {

class KeyShortcut final : public Component {
    PEL_COMPONENT(KeyShortcut)
public:
    Key key = Key::None;     // scene-set
    Key altKey = Key::None;  // a second key for the same button, optional

protected:
    void Update() override;
};

}  // namespace engine
