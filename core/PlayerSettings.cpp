/*
 * Reads the volume settings as fractions and clears a store down to the settings and chosen keys.
 * Clearing goes through memory: the wanted values are copied out with their kind, everything is
 * deleted, and the copies are written back.
 */
#include "core/PlayerSettings.h"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/KeyValueStore.h"

namespace pelagic {

namespace {

float Percent(std::string_view key) {
    // A missing key counts as 100, and stored values are clamped: 35 gives 0.35, 250 gives 1.0 and
    // -5 gives 0.
    const int32_t p = engine::KeyValueStore::Default().GetInt(key, 100);
    return static_cast<float>(std::clamp(p, 0, 100)) / 100.0f;
}

}  // namespace

float PlayerSettings::MusicVolume() {
    return Percent(kMusicVolume);
}

float PlayerSettings::EffectsVolume() {
    return Percent(kEffectsVolume);
}

void PlayerSettings::DeleteProgressKeeping(engine::KeyValueStore& store,
                                           std::initializer_list<std::string_view> keep) {
    // Kept values with their kind: an integer reads back through GetInt, a text through
    // GetString (a missing-marker default tells the two apart).
    struct Kept {
        std::string key;
        std::variant<int32_t, std::string> value;
    };
    std::vector<Kept> kept;
    constexpr std::string_view kNotText = "\x01not a text";
    for (const auto& [key, text] : store.Dump()) {
        bool wanted = IsSettingKey(key);
        for (std::string_view k : keep)
            wanted = wanted || key == k;
        if (!wanted)
            continue;
        // Getting the marker back means the key holds no text, so the value is read again as an
        // integer.
        std::string s = store.GetString(key, kNotText);
        if (s == kNotText)
            kept.push_back({key, store.GetInt(key)});
        else
            kept.push_back({key, std::move(s)});
    }
    // The copies must be complete by now, as nothing can be read back afterwards.
    store.DeleteAll();
    for (const Kept& k : kept) {
        if (const int32_t* i = std::get_if<int32_t>(&k.value))
            store.SetInt(k.key, *i);
        else
            store.SetString(k.key, std::get<std::string>(k.value));
    }
}

}  // namespace pelagic
