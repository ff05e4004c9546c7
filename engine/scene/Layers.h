// The 32 named physics layers and the tags, from assets/layers.json.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Result.h"

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kIgnoreRaycast = 2;

    // -1 for a name that is not a layer.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static bool IsTag(std::string_view tag);
    static const std::vector<std::string>& Tags();
    // Reads assets/layers.json again (after the assets folder changed). Bad content is an error.
    static Result<void> Reload();
};

struct LayerMask {
    // Bit mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static constexpr int kEverything = ~0;
    // Every layer but "Ignore Raycast": what a ray cast hits when no mask is given.
    static constexpr int kDefaultRaycastLayers = ~(1 << Layers::kIgnoreRaycast);
};

}  // namespace engine
