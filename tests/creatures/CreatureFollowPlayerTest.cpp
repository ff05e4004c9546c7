// A companion that starts far away jumps next to the whale, one within reach stays put, and it
// swims toward the whale only while outside its follow range.
#include <gtest/gtest.h>

#include "creatures/CreatureFollowPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/creatures/CreatureScene.h"
#include "tests/testkit/GameTest.h"

namespace {

class CreatureFollowPlayerTest : public engine::testing::GameTest {
protected:
    // The whale sits at the origin's depth -20, so the start's z is also the distance to it. The
    // returned transform belongs to the scene just loaded and must be fetched again after another
    // Load.
    engine::Transform* Load(const std::string& at) {
        pelagic::testing::CreatureSceneOptions o;
        o.whale_at = "[0, -20, 0]";
        o.extra_objects = R"(, {"name": "Dolphin", "transform": {"position": )" + at + R"(},
            "components": [{"type": "CreatureFollowPlayer", "move_speed": 5,
                            "follow_range_sqr": 100}]})";
        LoadScene(pelagic::testing::CreatureScene(o));
        return Find("Dolphin")->transform();
    }
};

TEST_F(CreatureFollowPlayerTest, StartsNextToTheWhaleOnlyWhenFartherThanRootFiveTimesTheRange) {
    struct Case {
        float z;
        bool jumps;
    };
    // sqrt(5 x 100) = 22.36 units
    for (const Case c : {Case{22.0f, false}, Case{23.0f, true}}) {
        SCOPED_TRACE(c.z);
        engine::Transform* dolphin = Load("[0, -20, " + std::to_string(c.z) + "]");
        Step(1);
        const engine::Vector3 p = dolphin->position();
        if (c.jumps) {
            // A jump lands 5 units to the whale's side along x; the tolerance leaves room for
            // movement in the same frame.
            EXPECT_NEAR(p.x, 5.0f, 0.2f);
            EXPECT_NEAR(p.z, 0.0f, 0.2f);
        } else {
            EXPECT_NEAR(p.x, 0.0f, 1e-3f);
            // At 22 units the dolphin is beyond its follow range of 10 and may already swim a
            // little in this frame, so z is only bounded from below.
            EXPECT_GT(p.z, 21.0f);
        }
    }
}

TEST_F(CreatureFollowPlayerTest, SwimsTowardTheWhaleUntilInsideItsRange) {
    // 20 units is under the 22.36 at which it would jump, so the dolphin has to swim the whole
    // way.
    engine::Transform* dolphin = Load("[0, -20, 20]");
    // Covering the 10 units to the range takes about 2 s at speed 5. The remaining time would
    // carry it on to the whale if it did not stop.
    StepSeconds(10.0f);
    const float d = (dolphin->position() - Find("Player")->transform()->position()).magnitude();
    EXPECT_LE(d, 10.5f);
    EXPECT_GT(d, 8.0f) << "stops once inside the follow range";
}

}  // namespace
