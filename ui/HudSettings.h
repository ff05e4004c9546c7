// The player's HUD settings, kept in the key-value store under keys of our own (a new game keeps
// them): the UI scale of every canvas and whether the vital bars always show their numbers. The
// HUD applies them when it wakes; a settings screen that changes a key calls Apply().
#pragma once

#include "engine/scene/Component.h"

namespace pelagic {

class HudSettings final : public engine::Component {
    PEL_COMPONENT(HudSettings)
public:
    // Integer percent, 80 to 120 (outside values are held to the range); 100 without the key.
    static constexpr const char* kUiScaleKey = "Settings.UiScale";
    // 1: the four bars always show "current / maximum"; 0 (or no key): only under the pointer.
    static constexpr const char* kBarNumbersKey = "Settings.BarNumbers";

    // Reads the keys into engine::Canvas::uiScale and barNumbersAlways.
    static void Apply();
    static inline bool barNumbersAlways = false;

protected:
    void Awake() override;
};

}  // namespace pelagic
