// The client's keyboard as the settings screen sees it: which key gives a game key, and the
// remapping of one of them to the next key the player presses. The client's input sets `live`
// while it runs; without a window (headless runs) there is none and the screen shows no keys.
#pragma once

#include <string>

#include "engine/input/Key.h"

namespace pelagic {

class KeyRemapping {
public:
    virtual ~KeyRemapping() = default;
    // The name of the key that gives `action`, as the keyboard calls it; empty when none does.
    virtual std::string KeyOf(engine::Key action) const = 0;
    // The next key pressed gives `action` from then on (and no longer the key that did), stored
    // in the player's own bindings.
    virtual void Listen(engine::Key action) = 0;
    // The game key waiting for its new key, Key::None when none is.
    virtual engine::Key listening() const = 0;

    static inline KeyRemapping* live = nullptr;
};

}  // namespace pelagic
