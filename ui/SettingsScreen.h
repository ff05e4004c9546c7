// The settings screen, from the menu and the main-menu window: music and effects volume, the UI
// scale, house ads on or off, and shapes on the radar for colour-blind players. Every change is
// stored at once under the player's own keys (a new game keeps them) and takes effect at once.
#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Text;
}

namespace pelagic {

class SettingsScreen final : public engine::Component {
    PEL_COMPONENT(SettingsScreen)
public:
    engine::Handle<engine::GameObject> panel;  // the screen itself; scene-set
    // The values shown; scene-set.
    engine::Handle<engine::Text> musicText, effectsText, uiScaleText, houseAdsText, radarText;

    void Open();
    void Close();
    void MusicDown();
    void MusicUp();
    void EffectsDown();
    void EffectsUp();
    void UiScaleDown();
    void UiScaleUp();
    void ToggleHouseAds();
    void ToggleRadarShapes();

private:
    void Step(std::string_view key, int32_t by, int32_t low, int32_t high, int32_t none);
    void Toggle(std::string_view key, int32_t none);
    void Refresh();
};

}  // namespace pelagic
