// An ambient wanderer: its random turn value, the heading it bends by every frame, and that a
// wanderer switched off stays still once switched on again.
#include <gtest/gtest.h>

#include "creatures/RandomMovement.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "tests/testkit/GameTest.h"

namespace {

using pelagic::RandomMovement;

class RandomMovementTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadScene(R"({"objects": [{"name": "Turtle", "transform": {"rotation": [10, 40, 0]},
                                   "components": [{"type": "RandomMovement"}]}]})");
        Step(1);
        wanderer = Get<RandomMovement>("Turtle");
        turtle = Find("Turtle")->transform();
    }
    float Yaw() const { return turtle->eulerAngles().y; }

    RandomMovement* wanderer = nullptr;
    engine::Transform* turtle = nullptr;
};

TEST_F(RandomMovementTest, TheHeadingBendsByThreeThousandthsOfTheTurnValueEachFrame) {
    for (int second = 0; second < 5; ++second) {
        SCOPED_TRACE(second);
        Step(15);  // away from the moment a new value is drawn
        const float value = wanderer->randomValue;
        EXPECT_GE(value, -180.0f);
        EXPECT_LE(value, 180.0f);
        const float before = Yaw();
        Step(30);
        EXPECT_NEAR(engine::Mathf::DeltaAngle(before, Yaw()), -0.003f * value * 30, 0.01f);
        EXPECT_NEAR(turtle->eulerAngles().x, 10.0f, 1e-3f) << "only the heading changes";
        Step(15);  // a new value is drawn every second
    }
}

TEST_F(RandomMovementTest, ASwitchedOffWandererDoesNotTurnAgainWhenSwitchedOn) {
    Step(10);
    wanderer->SetEnabled(false);
    const float yaw = Yaw();
    Step(30);
    EXPECT_FLOAT_EQ(Yaw(), yaw);
    wanderer->SetEnabled(true);
    Step(90);
    EXPECT_FLOAT_EQ(Yaw(), yaw);
}

}  // namespace
