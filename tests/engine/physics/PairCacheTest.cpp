#include "engine/physics/PairCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/testkit/GameTest.h"

namespace engine::physics_detail {
namespace {

// Couples of boxes, each couple overlapping and far from every other: one pair a couple.
class Couples {
public:
    explicit Couples(int count) : broadphase_(&cache_) {
        for (int i = 0; i < count; ++i) {
            const btVector3 at(static_cast<btScalar>(i) * 10, 0, 0);
            const btVector3 half(1, 1, 1);
            proxies_.push_back(Add(at - half, at + half));
            proxies_.push_back(Add(at, at + half * 2));
        }
    }
    ~Couples() {
        for (btBroadphaseProxy* p : proxies_)
            if (p != nullptr)
                broadphase_.destroyProxy(p, nullptr);
    }
    Couples(const Couples&) = delete;
    Couples& operator=(const Couples&) = delete;

    PairCache& cache() { return cache_; }
    btBroadphaseProxy* first(int couple) { return proxies_[2 * couple]; }
    btBroadphaseProxy* second(int couple) { return proxies_[2 * couple + 1]; }
    void Break(int couple) {
        for (int k : {2 * couple, 2 * couple + 1}) {
            broadphase_.destroyProxy(proxies_[k], nullptr);
            proxies_[k] = nullptr;
        }
    }

private:
    btBroadphaseProxy* Add(const btVector3& lo, const btVector3& hi) {
        return broadphase_.createProxy(lo, hi, SPHERE_SHAPE_PROXYTYPE, nullptr, 1, 1, nullptr);
    }

    PairCache cache_;  // outlives the broadphase, which files pairs in it
    btDbvtBroadphase broadphase_;
    std::vector<btBroadphaseProxy*> proxies_;
};

struct PairSeen {
    int uid0, uid1;
    btCollisionAlgorithm* algorithm;
    void* info;
    bool operator==(const PairSeen&) const = default;
};

std::vector<PairSeen> Seen(PairCache& cache) {
    std::vector<PairSeen> out;
    const btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        out.push_back({pairs[i].m_pProxy0->getUid(), pairs[i].m_pProxy1->getUid(),
                       pairs[i].m_algorithm, pairs[i].m_internalInfo1});
    }
    return out;
}

bool IsPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

using PairCacheTest = engine::testing::GameTest;

TEST_F(PairCacheTest, ABurstOfPairsGivesItsRoomBackKeepingWhatIsLeftAsItWas) {
    constexpr int kCouples = 2100;  // just past the size the table is trimmed from
    Couples sea(kCouples);
    PairCache& cache = sea.cache();
    ASSERT_EQ(cache.getNumOverlappingPairs(), kCouples);
    ASSERT_GE(cache.capacity(), PairCache::kTrimFrom);
    EXPECT_FALSE(cache.Trim()) << "a full table keeps its room";

    // Most couples part; the pairs left carry what Bullet keeps on them, in a shuffled order
    // (removal moves the last pair into the gap).
    for (int i = 0; i < kCouples; ++i)
        if (i % 10 != 3)
            sea.Break(i);
    btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        pairs[i].m_algorithm = reinterpret_cast<btCollisionAlgorithm*>(uintptr_t{0x1000} + i);
        pairs[i].m_internalInfo1 = reinterpret_cast<void*>(uintptr_t{0x9000} + i);
    }
    const std::vector<PairSeen> before = Seen(cache);
    ASSERT_EQ(before.size(), 210u);

    ASSERT_TRUE(cache.Trim());
    EXPECT_EQ(Seen(cache), before);
    EXPECT_TRUE(IsPowerOfTwo(cache.capacity())) << cache.capacity();
    EXPECT_GE(cache.capacity(), 2 * static_cast<int>(before.size()));
    EXPECT_LT(cache.capacity(), PairCache::kTrimFrom);
    EXPECT_FALSE(cache.Trim()) << "trimmed once is trimmed enough";

    // Every pair is found again where it was, and the table takes and drops pairs as before.
    for (int i = 3; i < kCouples; i += 10) {
        btBroadphasePair* pair = cache.findPair(sea.first(i), sea.second(i));
        ASSERT_NE(pair, nullptr) << "couple " << i;
        EXPECT_EQ(pair->m_pProxy0->getUid(), sea.first(i)->getUid());
    }
    EXPECT_EQ(cache.findPair(sea.first(3), sea.first(13)), nullptr);
    for (int i = 3; i < 60; i += 10) {
        ASSERT_NE(cache.addOverlappingPair(sea.first(i), sea.second(i + 10)), nullptr);
        EXPECT_NE(cache.findPair(sea.first(i), sea.second(i + 10)), nullptr);
    }
    EXPECT_EQ(cache.getNumOverlappingPairs(), 216);
    for (int i = 3; i < 60; i += 10) {
        // No dispatcher: Bullet has no algorithm of the pair's to free.
        cache.removeOverlappingPair(sea.first(i), sea.second(i + 10), nullptr);
        EXPECT_EQ(cache.findPair(sea.first(i), sea.second(i + 10)), nullptr);
        EXPECT_NE(cache.findPair(sea.first(i), sea.second(i)), nullptr);
    }
    EXPECT_EQ(cache.getNumOverlappingPairs(), 210);
}

}  // namespace
}  // namespace engine::physics_detail
