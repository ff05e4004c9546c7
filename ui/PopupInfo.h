// A line of text on the HUD that shows, stays, fades and hides itself: warnings, quest
// descriptions, the name of a resource in reach.
#pragma once

#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace pelagic {

class PopupInfo final : public engine::Component {
    PEL_COMPONENT(PopupInfo)
public:
    engine::Handle<engine::Text> label;  // the text shown; scene-set
    // Seconds the text stays before fading; also the length of the fade countdown. Scene-set.
    float show_time{};
    // Seconds: the divisor that turns the countdown into an alpha. Scene-set.
    float flash_time{};

    // On game time: freezes while the game is paused.
    void Show(std::string text);
    // On unscaled time: runs on while the game is paused.
    void ShowTimeIndependent(std::string text);

private:
    void Begin(const std::string& text);
    engine::Routine cr_Show();
    engine::Routine cr_ShowTimeIndependent();
    // Counts `t` down by the chosen clock, fading the label, then hides the popup.
    void SetAlpha(float alpha);
};

}  // namespace pelagic
