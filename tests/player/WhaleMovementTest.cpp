// The whale swimming in the game scene: the stick's dead zones, the surface as a ceiling and
// -100 as a floor, turning, the dive slider and the on-screen stick pressed as a player would.
#include <gtest/gtest.h>

#include <cmath>

#include "creatures/BotController.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Slider.h"
#include "player/HeigthSlider.h"
#include "tests/player/WhaleTestSupport.h"

namespace pelagic::testing {
namespace {

using engine::Vector3;
using engine::testing::SetAxis;

// Yaw change from `from` to `to` in degrees, -180..180.
float YawDelta(float from, float to) {
    return engine::Mathf::DeltaAngle(from, to);
}

class WhaleMovement : public WhaleTest {};

TEST_F(WhaleMovement, TheStickSwimsOnlyBeyondAFifthOfItsTravel) {
    struct Case {
        float stick_y;
        float expected_speed;  // units per second along the heading
    };
    const float base = whale->base_speed;
    const float back = whale->back_speed;
    const Case cases[] = {
        {0.2f, 0.0f},  {0.21f, 0.21f * base},   {1.0f, base},
        {-0.2f, 0.0f}, {-0.21f, -0.21f * back}, {-1.0f, -back},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stick_y);
        Place({0, -5, 0});
        SetAxis("Vertical", c.stick_y);
        Step(1, kDt);  // the whale reads the stick
        const float z0 = Position().z;
        Step(50, kDt);
        EXPECT_NEAR(Position().z - z0, c.expected_speed * 1.0f, 0.02f * base);
        EXPECT_FLOAT_EQ(Position().y, -5.0f);
        if (c.expected_speed == 0.0f) {
            EXPECT_FLOAT_EQ(Position().z, z0);
        }
    }
}

TEST_F(WhaleMovement, TheSurfaceIsACeilingAndMinus100AFloor) {
    auto* slider = Get<HeigthSlider>("HUD/DiveSlider");
    Find("World/SeaFloor")->SetActive(false);  // nothing solid on the way down to -100

    Place({0, -1, 0});
    slider->value(1.0f);
    StepSecs(1.0f);
    EXPECT_FLOAT_EQ(Position().y, whale->waterLevel) << "rises to the surface and no further";
    StepSecs(1.0f);
    EXPECT_FLOAT_EQ(Position().y, whale->waterLevel);

    Place({0, -2, 0});
    slider->value(-0.5f);
    Step(1, kDt);
    const float y0 = Position().y;
    Step(50, kDt);
    EXPECT_NEAR(Position().y - y0, -0.5f * whale->base_speed, 0.05f)
        << "sinks at base_speed x value";

    Place({0, -99, 0});
    slider->value(-1.0f);
    StepSecs(1.0f);
    EXPECT_FLOAT_EQ(Position().y, -100.0f);
}

TEST_F(WhaleMovement, AboveTheWaterItCannotSwimForwardButCanBackAway) {
    // One physics step from above the surface: the forward stroke is refused, backing is not.
    Place({0, 1, 0});
    SetAxis("Vertical", 1.0f);
    Step(1, kDt);
    Place({0, 1, 0});
    Step(1, kDt);
    EXPECT_FLOAT_EQ(whale->motion_speed, 0.0f);
    EXPECT_FLOAT_EQ(Position().y, whale->waterLevel) << "normal motion never leaves it above";

    SetAxis("Vertical", -1.0f);
    Step(1, kDt);
    Place({0, 1, 0});
    Step(1, kDt);
    EXPECT_FLOAT_EQ(whale->motion_speed, -whale->back_speed);
}

TEST_F(WhaleMovement, TurningHasAHalfStickDeadZoneAndGrowsWithTheSquare) {
    struct Case {
        float stick_x;
        float degrees_per_second;
    };
    const float k = whale->rotation_speed * 2.5f;
    const Case cases[] = {
        {0.5f, 0.0f},        {-0.5f, 0.0f},        {1.0f, 0.25f * k},
        {-1.0f, -0.25f * k}, {0.75f, 0.0625f * k}, {0.3f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stick_x);
        Place({0, -5, 0}, 90.0f);
        SetAxis("Vertical", 0.0f);
        SetAxis("Horizontal", c.stick_x);
        Step(1, kDt);
        const float yaw0 = Yaw();
        Step(50, kDt);
        EXPECT_NEAR(YawDelta(yaw0, Yaw()), c.degrees_per_second * 1.0f, 0.01f);
    }
}

TEST_F(WhaleMovement, AboveTheWaterItDoesNotTurn) {
    whale->jumping = true;  // as during a jump: nothing puts it back under
    Place({0, 2, 0}, 30.0f);
    SetAxis("Horizontal", 1.0f);
    StepSecs(0.5f);
    EXPECT_NEAR(YawDelta(30.0f, Yaw()), 0.0f, 1e-3f);
}

TEST_F(WhaleMovement, TheDiveSliderPressedAboveItsCentreRaisesTheWhaleAndSpringsBackOnRelease) {
    auto* dive = Get<HeigthSlider>("HUD/DiveSlider");
    Place({0, -8, 0});
    const engine::Vector2 centre = engine::testing::ScreenCenter("HUD/DiveSlider");
    engine::testing::PointerDown({centre.x, centre.y + 150});
    Step(1, kDt);
    EXPECT_TRUE(dive->Interracting());
    EXPECT_GT(dive->value(), 0.5f);
    const float y0 = Position().y;
    StepSecs(0.5f);
    EXPECT_GT(Position().y, y0 + 1.0f);

    engine::testing::PointerUp({centre.x, centre.y + 150});
    Step(1, kDt);
    EXPECT_FALSE(dive->Interracting());
    EXPECT_FLOAT_EQ(dive->value(), 0.0f);
    EXPECT_FLOAT_EQ(Get<engine::Slider>("HUD/DiveSlider")->value, 0.5f);
    const float y1 = Position().y;
    StepSecs(0.5f);
    EXPECT_FLOAT_EQ(Position().y, y1) << "a released slider neither raises nor sinks";
}

TEST_F(WhaleMovement, DraggingTheOnScreenStickForwardSwimsAndSoundsTheSwim) {
    Place({0, -5, 0});
    auto* swim = Get<engine::AudioSource>("Player");
    const engine::Vector2 centre = engine::testing::ScreenCenter("HUD/Stick");
    engine::testing::DragTo(centre, {centre.x, centre.y + 200}, 4, kDt);
    StepSecs(1.0f);
    EXPECT_GT(Position().z, 5.0f);
    EXPECT_FALSE(swim->mute);
    engine::testing::PointerUp({centre.x, centre.y + 200});
    Step(2, kDt);
    EXPECT_TRUE(swim->mute) << "muted once the whale stops";
}

// Issue 17: a whale held down against a sloping sea floor slid along the slope with the stick
// let go (57 units in 55 s). Pressing into the floor stops the whale; it does not carry it.
TEST_F(WhaleMovement, AWhalePressedIntoASlopeStaysWhereItIsWithoutTheStick) {
    // The steepest floor under a grid of points near the start.
    Vector3 at;
    float steepest = 0.0f;
    for (float x = -450; x <= 450; x += 10) {
        for (float z = -450; z <= 450; z += 10) {
            auto hit = engine::Physics::Raycast({x, -1, z}, Vector3::down, 200.0f,
                                                engine::LayerMask::GetMask({"SeaFloor"}));
            if (!hit || hit->collider->gameObject()->name != "SeaFloor")
                continue;
            const float tilt = 1.0f - hit->normal.y;
            if (tilt > steepest) {
                steepest = tilt;
                at = hit->point;
            }
        }
    }
    ASSERT_GT(steepest, 0.03f) << "no slope near the start";
    // No creature comes near: one swimming into the whale would move it, whatever the floor does.
    Get<pelagic::BotController>("Population")->max_objects = 0;
    auto* dive = Get<HeigthSlider>("HUD/DiveSlider");
    for (float held : {-1.0f, 0.0f}) {
        SCOPED_TRACE(held == 0.0f ? "slider let go" : "dive held");
        Place(at + Vector3{0, 2.0f, 0}, 30.0f);
        dive->value(-1.0f);
        StepSecs(2.0f);  // down onto the floor
        dive->value(held);
        StepSecs(1.0f);
        const Vector3 start = Position();
        StepSecs(55.0f);
        Vector3 moved = Position() - start;
        EXPECT_LT(std::hypot(moved.x, moved.z), 1.0f) << "slid along the slope";
    }
}

}  // namespace
}  // namespace pelagic::testing
