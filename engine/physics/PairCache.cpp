#include "engine/physics/PairCache.h"

namespace engine::physics_detail {

namespace {

// Lets every pair back in while the table is rebuilt: each one passed the game's filter when it
// was found, and whether it still should is Bullet's question at its next test, as before.
class KeepEveryPair final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy*, btBroadphaseProxy*) const override {
        return true;
    }
};

}  // namespace

bool PairCache::Trim() {
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    const int count = pairs.size();
    const int room = pairs.capacity();
    if (room < kTrimFrom || count > room / 8)
        return false;
    // Bullet finds a pair by its hash masked with the table's size, so the size stays a power
    // of two.
    int target = 2;
    while (target < 2 * count)
        target *= 2;

    btAlignedObjectArray<btBroadphasePair> kept;
    kept.reserve(count);
    for (int i = 0; i < count; ++i)
        kept.push_back(pairs[i]);

    pairs.clear();  // clear() frees; resize() alone would keep the room
    m_hashTable.clear();
    m_next.clear();
    pairs.reserve(target);
    m_hashTable.resize(target, BT_NULL_PAIR);
    m_next.resize(target, BT_NULL_PAIR);

    // Adding appends, so the pairs come back in their order; each then gets its algorithm and
    // Bullet's scratch value back. Nothing else is told: the pairs never went away.
    btOverlapFilterCallback* filter = getOverlapFilterCallback();
    KeepEveryPair keep_all;
    setOverlapFilterCallback(&keep_all);
    btOverlappingPairCallback* ghosts = m_ghostPairCallback;
    m_ghostPairCallback = nullptr;
    for (int i = 0; i < count; ++i) {
        btBroadphasePair* pair =
            btHashedOverlappingPairCache::addOverlappingPair(kept[i].m_pProxy0, kept[i].m_pProxy1);
        btAssert(pair == &pairs[i]);
        pair->m_algorithm = kept[i].m_algorithm;
        pair->m_internalInfo1 = kept[i].m_internalInfo1;
    }
    m_ghostPairCallback = ghosts;
    setOverlapFilterCallback(filter);
    btAssert(pairs.size() == count && pairs.capacity() == target);
    return true;
}

}  // namespace engine::physics_detail
