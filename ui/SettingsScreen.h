// The settings screen, from the menu and the main-menu window: music and effects volume, the UI
// scale, the camera's distance, house ads on or off, shapes on the radar for colour-blind players,
// and the keyboard's keys: a row per action with the key that gives it; pressing a row and then a
// key remaps it. Every change is stored at once under the player's own keys (a new game keeps them)
// and takes effect at once.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"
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
    engine::Handle<engine::Text> musicText, effectsText, uiScaleText, cameraText, houseAdsText,
        radarText;
    // The key rows: the game key of each row's action (its button calls RemapKey with its
    // index) and the text showing the key that gives it, in the same order. Scene-set.
    std::vector<engine::Key> keyActions;
    std::vector<engine::Handle<engine::Text>> keyTexts;

    void Open();
    void Close();
    void MusicDown();
    void MusicUp();
    void EffectsDown();
    void EffectsUp();
    void UiScaleDown();
    void UiScaleUp();
    // How far behind the whale the camera sits, 60..150 % of the usual.
    void CameraDown();
    void CameraUp();
    void ToggleHouseAds();
    void ToggleRadarShapes();
    // The next key pressed gives row `row`'s game key.
    void RemapKey(int32_t row);

protected:
    void Update() override;

private:
    void Step(std::string_view key, int32_t by, int32_t low, int32_t high, int32_t none);
    void Toggle(std::string_view key, int32_t none);
    void Refresh();
    void RefreshKeys();

    engine::Key shown_listening_ = engine::Key::None;
};

}  // namespace pelagic
