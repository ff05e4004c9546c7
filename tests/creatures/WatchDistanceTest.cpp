// A marker that shows only while the whale is closer than 20 units, hidden at exactly 20.
#include <gtest/gtest.h>

#include "creatures/WatchDistance.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/creatures/CreatureScene.h"
#include "tests/testkit/GameTest.h"

namespace {

// Sets a sign with one child, the marker, and a whale 100 units away, so the hidden state at
// start-up can be checked before anything moves.
class WatchDistanceTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        pelagic::testing::CreatureSceneOptions o;
        o.extra_objects = R"(, {"name": "Sign", "transform": {"position": [0, -20, 0]},
            "components": [{"type": "WatchDistance"}], "children": [{"name": "Marker"}]})";
        o.whale_at = "[100, -20, 0]";
        LoadScene(pelagic::testing::CreatureScene(o));
        // Gives WatchDistance a frame to act before the test looks at the marker.
        Step(1);
        marker = Find("Sign/Marker");
        whale = Find("Player")->transform();
    }
    engine::GameObject* marker = nullptr;
    engine::Transform* whale = nullptr;
};

TEST_F(WatchDistanceTest, TheMarkerShowsOnlyWhileTheWhaleIsCloserThanTwentyUnits) {
    EXPECT_FALSE(marker->activeSelf()) << "far whale: hidden from start-up";
    struct Case {
        float distance;
        bool shown;
    };
    // Each row flips the marker from the row before, so none can pass on a leftover state. The
    // pair 19.9 and 20 pins the limit.
    for (const Case c :
         {Case{19.9f, true}, Case{20.0f, false}, Case{5.0f, true}, Case{30.0f, false}}) {
        SCOPED_TRACE(c.distance);
        // Only z differs from the sign's position, so z is the distance.
        whale->SetPosition({0.0f, -20.0f, c.distance});
        Step(1);
        EXPECT_EQ(marker->activeSelf(), c.shown);
    }
}

}  // namespace
