// Inside engine/physics only: Bullet's table of overlapping pairs, made to give memory back.
//
// Bullet's pair table doubles as pairs appear and never shrinks. A burst of pairs (a crowd raised
// in one frame, each creature appearing where its pool copy waited before it is sent off) leaves
// the table at its high-water mark for the rest of the scene: hundreds of bytes a creature after
// the pairs themselves are long gone. Trim() rebuilds the table at a size that fits what is left,
// keeping the pairs in the same order with their algorithms and Bullet's own bookkeeping, so what
// Bullet tests, and in what order, does not change.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstddef>

namespace engine::physics_detail {

class PairCache final : public btHashedOverlappingPairCache {
public:
    // The table is rebuilt only when it is at least this large and at most an eighth full; it
    // then keeps room for twice what is left, so pairs coming and going never make it thrash.
    static constexpr int kTrimFrom = 4096;

    // True when the table was rebuilt.
    bool Trim();

    // Room in the table, in pairs.
    int capacity() { return getOverlappingPairArray().capacity(); }
};

}  // namespace engine::physics_detail
