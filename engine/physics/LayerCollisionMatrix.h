// Which physics layers touch each other: a symmetric 32×32 table read from the "collisions" key of
// assets/layers.json, changeable at run time. Ray casts and overlap queries use layer masks
// instead and ignore this table.
#pragma once

#include <cstdint>

#include "engine/platform/Result.h"

namespace engine {

class LayerCollisionMatrix {
public:
    static bool Collides(int layer_a, int layer_b);
    static void SetCollides(int layer_a, int layer_b, bool collides);
    // Bit mask of the layers that `layer` touches.
    static uint32_t Mask(int layer);
    // Bumped by every change, so the physics world knows to refilter its pairs.
    static uint64_t revision();

    // Reads the table again from assets/layers.json. Missing "collisions": every layer touches
    // every layer. Bad content is an error and leaves every layer touching every layer.
    static Result<void> Reload();
};

}  // namespace engine
