/*
 * Keeps the layer names and tags from layers.json in one process-wide table and answers lookups
 * against it. Name and tag lookups go through Loaded(), which calls Reload() on first use; after
 * that the table stays as it is until Reload() is called again. If that first read fails, the
 * error is logged and the built-in names take over. A layer's number is its position in the file's
 * array, and GetMask turns such numbers into bits.
 */
#include "engine/scene/Layers.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

struct LayerTable {
    std::array<std::string, Layers::kCount> names;
    std::vector<std::string> tags;
    bool loaded = false;
};

LayerTable& Table() {
    static LayerTable table;
    return table;
}

void Defaults(LayerTable& t) {
    t.names = {};
    t.names[0] = "Default";
    t.names[1] = "TransparentFX";
    t.names[2] = "Ignore Raycast";
    t.names[4] = "Water";
    t.names[5] = "UI";
    t.tags = {"Untagged"};
}

LayerTable& Loaded() {
    LayerTable& t = Table();
    if (!t.loaded) {
        if (auto r = Layers::Reload(); !r) {
            Log::Error("{}", r.error());
            // Reload may have stored some names before it failed, so the table is put back to the
            // built-in ones.
            Defaults(t);
            t.loaded = true;
        }
    }
    return t;
}

}  // namespace

Result<void> Layers::Reload() {
    LayerTable& t = Table();
    Defaults(t);
    // Set before the file is read, so a missing or bad file is not read again on the next lookup.
    t.loaded = true;
    std::filesystem::path path = Assets::Resolve("layers.json");
    auto text = ReadTextFile(path);
    if (!text)
        return Error{text.error()};
    auto parsed = SceneLoader::Parse(text.value(), path.string());
    if (!parsed)
        return Error{parsed.error()};
    nlohmann::json j = std::move(parsed.value());
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_array() ||
        j["layers"].size() > static_cast<size_t>(kCount)) {
        return Error{path.string() + ": /layers: expected an array of at most 32 layer names"};
    }
    for (size_t i = 0; i < j["layers"].size(); ++i) {
        if (!j["layers"][i].is_string()) {
            return Error{path.string() + ": /layers/" + std::to_string(i) + ": expected a string"};
        }
        // Positions past the end of a shorter array keep their defaults: with four names in the
        // file, layer 4 is still "Water".
        t.names[i] = j["layers"][i].get<std::string>();
    }
    if (j.contains("tags")) {
        if (!j["tags"].is_array())
            return Error{path.string() + ": /tags: expected an array"};
        // "Untagged" stays first whether or not the file lists it; the check below keeps it from
        // appearing twice.
        t.tags = {"Untagged"};
        for (const auto& tag : j["tags"]) {
            if (!tag.is_string())
                return Error{path.string() + ": /tags: expected strings"};
            if (tag.get<std::string>() != "Untagged")
                t.tags.push_back(tag.get<std::string>());
        }
    }
    return Ok();
}

int Layers::NameToLayer(std::string_view name) {
    const LayerTable& t = Loaded();
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty())
        return -1;
    for (int i = 0; i < kCount; ++i) {
        if (t.names[static_cast<size_t>(i)] == name)
            return i;
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount)
        return "";
    return Loaded().names[static_cast<size_t>(layer)];
}

bool Layers::IsTag(std::string_view tag) {
    for (const std::string& t : Loaded().tags) {
        if (t == tag)
            return true;
    }
    return false;
}

const std::vector<std::string>& Layers::Tags() {
    return Loaded().tags;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        int layer = Layers::NameToLayer(n);
        if (layer >= 0)
            mask |= 1 << layer;
    }
    return mask;
}

}  // namespace engine
