/*
 * Steps frames of chosen lengths and checks the order of the phases, the number of fixed steps and
 * the clocks. Phases writes its calls to the shared Order() list and counts its fixed steps, and
 * SetUp clears the list before loading the scene that holds it. The time scale is static state, so
 * tests that change it set it back to 1 at the end.
 */
#include <gtest/gtest.h>

#include "engine/scene/Reflection.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "tests/testkit/GameTest.h"

namespace {

std::vector<std::string>& Order() {
    static std::vector<std::string> order;
    return order;
}

class Phases final : public engine::Component {
    PEL_COMPONENT(Phases)
public:
    int fixed = 0;
    float fixed_dt_seen = 0;

protected:
    void FixedUpdate() override {
        ++fixed;
        fixed_dt_seen = engine::Time::deltaTime;
        Order().push_back("fixed");
    }
    void Update() override { Order().push_back("update"); }
    void LateUpdate() override { Order().push_back("late"); }
    void Start() override { Order().push_back("start"); }
};
PEL_REGISTER_COMPONENT(Phases)
void Phases::Reflect(engine::TypeBuilder<Phases>&) {}

class FrameLoopTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The list is static and would still hold the calls of the test before.
        Order().clear();
        LoadScene(R"({"objects": [{"name": "P", "components": [{"type": "Phases"}]}]})");
        // The scene owns the component; the pointer is good as long as this scene stays loaded.
        p = Get<Phases>("P");
    }
    Phases* p = nullptr;
};

TEST_F(FrameLoopTest, OneFrameRunsStartFixedUpdateLateInThatOrder) {
    // A frame of 0.02 is exactly one fixed step long, so "fixed" appears once.
    Step(1, 0.02f);
    EXPECT_EQ(Order(), (std::vector<std::string>{"start", "fixed", "update", "late"}));
    EXPECT_FLOAT_EQ(p->fixed_dt_seen, 0.02f);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime, 0.02f);
}

TEST_F(FrameLoopTest, FixedStepsComeFromTheScaledAccumulator) {
    struct Case {
        float frame;
        float scale;
        int frames;
        int fixed_steps;
    };
    // The count is frames x frame x scale / 0.02. For the second row 4 x 0.05 is 0.2, which gives
    // 10 steps; for the third, 10 x 0.02 x 0.5 is 0.1, which gives 5. A full second would hold 50
    // steps, so the last row shows the cap.
    const Case cases[] = {
        {0.01f, 1.0f, 10, 5},                                // two frames per step
        {0.05f, 1.0f, 4, 10},                                // two or three steps per frame
        {0.02f, 0.5f, 10, 5},                                // slow motion halves the steps
        {0.02f, 0.0f, 50, 0},                                // paused: none
        {1.0f, 1.0f, 1, engine::FrameLoop::kMaxFixedSteps},  // a stall is capped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " scale " << c.scale);
        // Time left over from one case would add a step to the next, so the loop and the counter
        // both start afresh.
        engine::FrameLoop::Reset();
        p->fixed = 0;
        engine::Time::timeScale = c.scale;
        Step(c.frames, c.frame);
        EXPECT_EQ(p->fixed, c.fixed_steps);
    }
    engine::Time::timeScale = 1.0f;
}

TEST_F(FrameLoopTest, ClocksAdvanceByTheirOwnRules) {
    engine::Time::timeScale = 0.0f;
    Step(10, 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::time, 0.0f);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime, 0.0f);
    // The unscaled clock ignores the pause: 10 frames of 0.1 make 1 second.
    EXPECT_NEAR(engine::Time::unscaledTime, 1.0f, 1e-5);
    EXPECT_NEAR(engine::Time::realtimeSinceStartup, 1.0f, 1e-5);
    EXPECT_EQ(engine::Time::frameCount, 10);
    engine::Time::timeScale = 2.0f;
    Step(10, 0.1f);
    // Game time stood still before, so 10 x 0.1 at double speed brings it to 2.
    EXPECT_NEAR(engine::Time::time, 2.0f, 1e-5);
    engine::Time::timeScale = 1.0f;
    Step(1, 5.0f);  // a long frame is cut short for game time only
    EXPECT_NEAR(engine::Time::time, 2.0f + engine::Time::maximumDeltaTime, 1e-5);
    // The long frame counts in full here: 1 + 1 + 5 is 7.
    EXPECT_NEAR(engine::Time::unscaledTime, 7.0f, 1e-5);
}

}  // namespace
