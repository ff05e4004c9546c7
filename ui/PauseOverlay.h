// The paused game: a dark overlay saying "Paused" over everything but the ads, with Resume and a
// controls card that lists the keys and buttons that play the game (the client fills it from its
// live bindings). The client opens it on Escape and when the window loses focus; the HUD's pause
// button opens it on a phone. Pausing stops game time and remembers the time scale it found;
// resuming gives that back, so a game paused behind the lose screen or a dialog stays paused.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace pelagic {

class PauseOverlay final : public engine::Component {
    PEL_COMPONENT(PauseOverlay)
public:
    static inline engine::Handle<PauseOverlay> Instance;
    // The card's text when nobody wrote the keys into it (the desktop client writes its live
    // bindings there; a phone has only the screen).
    static constexpr const char* kTouchOnly =
        "Drag the stick to swim and turn, slide Up / Dive to change depth, and tap the buttons "
        "to bite, jump and dash.";

    engine::Handle<engine::GameObject> overlay;  // the full-screen panel; scene-set
    engine::Handle<engine::GameObject> card;     // the full-screen controls card; scene-set
    engine::Handle<engine::Text> cardText;       // the card's list; scene-set

    void Pause();
    void Resume();
    // Escape: closes the card first (back to the overlay), else pauses or resumes.
    void Toggle();
    void ShowControls();
    void HideControls();
    bool paused() const { return paused_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool paused_ = false;
    float found_time_scale_ = 1.0f;
};

}  // namespace pelagic
