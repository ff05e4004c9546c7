/*
 * Changes stored settings from on-screen buttons and shows their values. The Down and Up methods
 * go through Step and the on/off ones through Toggle; both write to the key-value store, flush it
 * and redraw the labels from the store, so this class keeps no copy of a setting. Key rows work
 * differently: RemapKey asks KeyRemapping::live to listen, and Update redraws the rows when the
 * listening state changes.
 */
#include "ui/SettingsScreen.h"

#include <algorithm>
#include <string>

#include "core/KeyRemapping.h"
#include "core/PlayerSettings.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Text.h"
#include "ui/HudSettings.h"

namespace pelagic {

namespace {

constexpr int32_t kVolumeStep = 10;                          // percent
constexpr int32_t kUiScaleStep = 10;                         // percent
constexpr int32_t kCameraStep = 10;                          // percent
constexpr int32_t kCameraLowest = 60, kCameraHighest = 150;  // as the camera holds it

engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Default();
}

void Show(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get())
        t->text = value;
}

}  // namespace

PEL_REGISTER_COMPONENT(SettingsScreen)
void SettingsScreen::Reflect(engine::TypeBuilder<SettingsScreen>& r) {
    PEL_FIELD(r, panel);
    PEL_FIELD(r, musicText);
    PEL_FIELD(r, effectsText);
    PEL_FIELD(r, uiScaleText);
    PEL_FIELD(r, cameraText);
    PEL_FIELD(r, houseAdsText);
    PEL_FIELD(r, radarText);
    PEL_FIELD(r, keyActions);
    PEL_FIELD(r, keyTexts);
    PEL_METHOD(r, Open);
    PEL_METHOD(r, Close);
    PEL_METHOD(r, MusicDown);
    PEL_METHOD(r, MusicUp);
    PEL_METHOD(r, EffectsDown);
    PEL_METHOD(r, EffectsUp);
    PEL_METHOD(r, UiScaleDown);
    PEL_METHOD(r, UiScaleUp);
    PEL_METHOD(r, CameraDown);
    PEL_METHOD(r, CameraUp);
    PEL_METHOD(r, ToggleHouseAds);
    PEL_METHOD(r, ToggleRadarShapes);
    PEL_METHOD(r, RemapKey);
}

void SettingsScreen::Open() {
    if (engine::GameObject* p = panel.get())
        p->SetActive(true);
    Refresh();
}

void SettingsScreen::Close() {
    if (engine::GameObject* p = panel.get())
        p->SetActive(false);
}

void SettingsScreen::Step(std::string_view key, int32_t by, int32_t low, int32_t high,
                          int32_t none) {
    // Clamping before the step makes an out-of-range value move from the nearest limit: a UI scale
    // stored as 130 steps down to 110, not 120. An unset key starts from `none`.
    const int32_t now = std::clamp(Store().GetInt(key, none), low, high);
    // The second clamp holds the result at the limits, so a volume of 95 steps up to 100.
    Store().SetInt(key, std::clamp(now + by, low, high));
    // A failed flush is only logged; the HUD and the labels are still updated.
    if (auto flushed = Store().Flush(); !flushed)
        engine::Log::Error("the setting could not be stored: {}", flushed.error());
    HudSettings::Apply();
    Refresh();
}

void SettingsScreen::Toggle(std::string_view key, int32_t none) {
    // A stored value other than 1 counts as off and becomes 1. An unset key flips from `none`, so
    // the first press turns house ads off and radar shapes on.
    Store().SetInt(key, Store().GetInt(key, none) == 1 ? 0 : 1);
    if (auto flushed = Store().Flush(); !flushed)
        engine::Log::Error("the setting could not be stored: {}", flushed.error());
    Refresh();
}

void SettingsScreen::MusicDown() {
    Step(PlayerSettings::kMusicVolume, -kVolumeStep, 0, 100, 100);
}
void SettingsScreen::MusicUp() {
    Step(PlayerSettings::kMusicVolume, kVolumeStep, 0, 100, 100);
}
void SettingsScreen::EffectsDown() {
    Step(PlayerSettings::kEffectsVolume, -kVolumeStep, 0, 100, 100);
}
void SettingsScreen::EffectsUp() {
    Step(PlayerSettings::kEffectsVolume, kVolumeStep, 0, 100, 100);
}
void SettingsScreen::UiScaleDown() {
    Step(PlayerSettings::kUiScale, -kUiScaleStep, 80, 120, 100);
}
void SettingsScreen::UiScaleUp() {
    Step(PlayerSettings::kUiScale, kUiScaleStep, 80, 120, 100);
}
void SettingsScreen::CameraDown() {
    Step(PlayerSettings::kCameraDistance, -kCameraStep, kCameraLowest, kCameraHighest, 100);
}
void SettingsScreen::CameraUp() {
    Step(PlayerSettings::kCameraDistance, kCameraStep, kCameraLowest, kCameraHighest, 100);
}
void SettingsScreen::ToggleHouseAds() {
    Toggle(PlayerSettings::kHouseAds, 1);
}
void SettingsScreen::ToggleRadarShapes() {
    Toggle(PlayerSettings::kRadarShapes, 0);
}

void SettingsScreen::RemapKey(int32_t row) {
    KeyRemapping* keys = KeyRemapping::live;
    // Ignores the press when no remapping is live or the row has no action.
    if (keys == nullptr || row < 0 || row >= static_cast<int32_t>(keyActions.size()))
        return;
    keys->Listen(keyActions[row]);
    // Shows the prompt in the row at once instead of at the next Update.
    RefreshKeys();
}

void SettingsScreen::Update() {
    // The new key arrives through the client's input, between frames.
    const KeyRemapping* keys = KeyRemapping::live;
    const engine::Key listening = keys != nullptr ? keys->listening() : engine::Key::None;
    // Catches both the start and the end of listening, so the prompt gives way to the key's name
    // without a callback.
    if (listening != shown_listening_)
        RefreshKeys();
}

void SettingsScreen::RefreshKeys() {
    const KeyRemapping* keys = KeyRemapping::live;
    // Recorded before the loop, which compares each row with it; it also keeps Update from
    // redrawing again until the state changes.
    shown_listening_ = keys != nullptr ? keys->listening() : engine::Key::None;
    // Stops at the shorter list, so an action without a text, or a text without an action, is
    // skipped.
    for (size_t i = 0; i < keyActions.size() && i < keyTexts.size(); ++i) {
        // The dash stays when no remapping is live or the action has no key.
        std::string shown = "-";
        if (keys != nullptr && keyActions[i] == shown_listening_)
            shown = "press a key";
        else if (keys != nullptr && !keys->KeyOf(keyActions[i]).empty())
            shown = keys->KeyOf(keyActions[i]);
        Show(keyTexts[i], shown);
    }
}

void SettingsScreen::Refresh() {
    // The fallbacks below must equal those given to Step and Toggle, or an unset setting would
    // show one value and change from another.
    auto percent = [](std::string_view key, int32_t none) {
        return std::to_string(Store().GetInt(key, none)) + " %";
    };
    Show(musicText, percent(PlayerSettings::kMusicVolume, 100));
    Show(effectsText, percent(PlayerSettings::kEffectsVolume, 100));
    Show(uiScaleText, percent(PlayerSettings::kUiScale, 100));
    Show(cameraText, percent(PlayerSettings::kCameraDistance, 100));
    Show(houseAdsText, Store().GetInt(PlayerSettings::kHouseAds, 1) == 1 ? "On" : "Off");
    Show(radarText, Store().GetInt(PlayerSettings::kRadarShapes, 0) == 1 ? "On" : "Off");
    RefreshKeys();
}

}  // namespace pelagic
