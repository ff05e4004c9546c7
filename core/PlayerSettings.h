// The player's own settings in the key-value store: every key starting with "Settings." (sound,
// UI scale, camera, house ads, the radar's shapes). They are not progress, so clearing the
// progress for a new game keeps them.
#pragma once

#include <initializer_list>
#include <string_view>

namespace engine {
class KeyValueStore;
}

namespace pelagic {

struct PlayerSettings {
    static constexpr std::string_view kPrefix = "Settings.";

    static constexpr std::string_view kMusicVolume = "Settings.MusicVolume";      // percent 0..100
    static constexpr std::string_view kEffectsVolume = "Settings.EffectsVolume";  // percent 0..100
    static constexpr std::string_view kUiScale = "Settings.UiScale";              // percent 80..120
    static constexpr std::string_view kCameraDistance = "Settings.CameraDistance";  // percent
    static constexpr std::string_view kHouseAds = "Settings.HouseAds";              // 1 on, 0 off
    static constexpr std::string_view kRadarShapes = "Settings.RadarShapes";        // 1 shapes too

    static bool IsSettingKey(std::string_view key) { return key.starts_with(kPrefix); }

    // The music's and the sound effects' share of their loudness, 0..1 (1 without the key).
    static float MusicVolume();
    static float EffectsVolume();

    // Deletes every key of `store` except the settings and the keys in `keep`, in memory;
    // the caller's Flush makes it durable.
    static void DeleteProgressKeeping(engine::KeyValueStore& store,
                                      std::initializer_list<std::string_view> keep = {});
};

}  // namespace pelagic
