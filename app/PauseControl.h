// The client's side of pausing: Escape and the window's focus open the game's pause overlay (the
// scene object "Pause", reached by its methods callable by name, since the client knows no game
// code) and the overlay's controls card is filled from the live bindings. A scene without the
// overlay (the menu) is paused the plain way: game time stops and comes back.
#pragma once

#include <string>

#include "app/FocusPause.h"
#include "app/InputBindings.h"

namespace pelagic_app {

class PauseControl {
public:
    static constexpr const char* kOverlay = "Pause";
    static constexpr const char* kOverlayPanel = "Pause/Overlay";
    static constexpr const char* kCardText = "Pause/Card/Panel/Keys";

    explicit PauseControl(const InputBindings& bindings) : bindings_(bindings) {}

    void OnPauseKey();
    void OnFocusLost();
    void OnFocusGained();
    // Once a frame: writes the controls card of a newly loaded scene.
    void Update();
    bool paused() const;

private:
    const InputBindings& bindings_;
    FocusPause focus_;           // without an overlay
    FocusPause menu_;            // Escape without an overlay
    bool focus_paused_ = false;  // the overlay was opened by the focus loss
};

// The controls card: each thing the player does with the keys and controller buttons bound to it,
// one line each, from the bindings and the HUD's key shortcuts of the scene that runs.
std::string ControlsCardText(const InputBindings& bindings);

}  // namespace pelagic_app
