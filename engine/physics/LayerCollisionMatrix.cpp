/*
 * Keeps one 32-bit mask per layer, where a cleared bit means that the two layers do not collide.
 * The table fills itself from layers.json on first use, through Loaded(), starting from a state
 * where everything collides. Both layers' rows are changed together, so the answer is the same
 * whichever layer is named first. The revision rises with a reload or a real change, so a caller
 * can compare it to see whether masks it copied are out of date.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

struct Table {
    std::array<uint32_t, Layers::kCount> masks;
    uint64_t revision = 1;
    bool loaded = false;
};

Table& Raw() {
    static Table table;
    return table;
}

void AllCollide(Table& t) {
    t.masks.fill(~0u);
}

Table& Loaded() {
    Table& t = Raw();
    if (!t.loaded) {
        // Reload sets loaded before it reads the file, so a failing file is logged here once
        // instead of at each query, and everything goes on colliding.
        if (auto r = LayerCollisionMatrix::Reload(); !r)
            Log::Error("{}", r.error());
    }
    return t;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < Layers::kCount;
}

}  // namespace

Result<void> LayerCollisionMatrix::Reload() {
    Table& t = Raw();
    AllCollide(t);
    t.loaded = true;
    ++t.revision;
    std::filesystem::path path = Assets::Resolve("layers.json");
    auto text = ReadTextFile(path);
    if (!text)
        return Error{text.error()};
    auto parsed = SceneLoader::Parse(text.value(), path.string());
    if (!parsed)
        return Error{parsed.error()};
    nlohmann::json j = std::move(parsed.value());
    if (!j.is_object() || !j.contains("collisions"))
        return Ok();
    const nlohmann::json& collisions = j["collisions"];
    const std::string where = path.string() + ": /collisions";
    if (!collisions.is_object())
        return Error{where + ": expected an object {\"ignore\": [...]}"};
    for (const auto& [key, value] : collisions.items()) {
        if (key != "ignore")
            return Error{where + "/" + key + ": unknown key (expected \"ignore\")"};
    }
    if (!collisions.contains("ignore"))
        return Ok();
    const nlohmann::json& ignore = collisions["ignore"];
    if (!ignore.is_array())
        return Error{where + "/ignore: expected an array of layer-name pairs"};
    // Pairs are collected first and applied only when the whole list is valid; a bad entry thus
    // leaves everything colliding rather than half the list applied.
    std::vector<std::pair<int, int>> pairs;
    for (size_t i = 0; i < ignore.size(); ++i) {
        const nlohmann::json& entry = ignore[i];
        const std::string at = where + "/ignore/" + std::to_string(i);
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() ||
            !entry[1].is_string()) {
            return Error{at + ": expected a pair of layer names [\"A\", \"B\"]"};
        }
        int layers[2];
        for (size_t k = 0; k < 2; ++k) {
            layers[k] = Layers::NameToLayer(entry[k].get<std::string>());
            if (layers[k] < 0) {
                return Error{at + "/" + std::to_string(k) + ": \"" + entry[k].get<std::string>() +
                             "\" is not a layer named in /layers"};
            }
        }
        pairs.emplace_back(layers[0], layers[1]);
    }
    for (auto [a, b] : pairs) {
        // For layers 3 and 5, row 3 loses bit 5 and row 5 loses bit 3. A layer paired with itself
        // just clears the same bit twice.
        t.masks[static_cast<size_t>(a)] &= ~(1u << b);
        t.masks[static_cast<size_t>(b)] &= ~(1u << a);
    }
    return Ok();
}

bool LayerCollisionMatrix::Collides(int layer_a, int layer_b) {
    if (!ValidLayer(layer_a) || !ValidLayer(layer_b))
        return false;
    return (Loaded().masks[static_cast<size_t>(layer_a)] & (1u << layer_b)) != 0;
}

void LayerCollisionMatrix::SetCollides(int layer_a, int layer_b, bool collides) {
    PEL_ASSERT(ValidLayer(layer_a) && ValidLayer(layer_b), "layers are 0..31");
    if (!ValidLayer(layer_a) || !ValidLayer(layer_b))
        return;
    // Loading comes first; otherwise a later first use would load the file and overwrite the
    // change.
    Table& t = Loaded();
    // Setting what already holds leaves the revision alone, so nobody rebuilds for nothing.
    if (Collides(layer_a, layer_b) == collides)
        return;
    auto set = [&](int row, int bit) {
        uint32_t& m = t.masks[static_cast<size_t>(row)];
        m = collides ? (m | (1u << bit)) : (m & ~(1u << bit));
    };
    set(layer_a, layer_b);
    set(layer_b, layer_a);
    ++t.revision;
}

uint32_t LayerCollisionMatrix::Mask(int layer) {
    if (!ValidLayer(layer))
        return 0;
    return Loaded().masks[static_cast<size_t>(layer)];
}

// Loads first, so the first value returned already counts that load.
uint64_t LayerCollisionMatrix::revision() {
    return Loaded().revision;
}

}  // namespace engine
