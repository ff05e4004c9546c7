#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Reflection.h"
#include "engine/time/Time.h"
#include "tests/testkit/GameTest.h"

namespace {

class Waiter final : public engine::Component {
    PEL_COMPONENT(Waiter)
public:
    int scaled_done = 0;
    int realtime_done = 0;
    int ticks = 0;
    int invoked = 0;
    int after_wait = 0;
    bool flag = false;

    void StartScaled(float seconds) { StartCoroutine("cr_Scaled", cr_Scaled(seconds)); }
    void StartRealtime(float seconds) { StartCoroutine("cr_Realtime", cr_Realtime(seconds)); }
    void StartTicker() { PEL_START_ROUTINE(cr_Ticker); }
    void StartThrower() { PEL_START_ROUTINE(cr_Thrower); }
    void StartUntil() { PEL_START_ROUTINE(cr_Until); }
    void StartSelfStopper() { PEL_START_ROUTINE(cr_SelfStopper); }
    void Bump() { ++invoked; }

    engine::Routine cr_Scaled(float seconds) {
        co_await engine::WaitForSeconds{seconds};
        ++scaled_done;
    }
    engine::Routine cr_Realtime(float seconds) {
        co_await engine::WaitForSecondsRealtime{seconds};
        ++realtime_done;
    }
    engine::Routine cr_Ticker() {
        while (true) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    }
    engine::Routine cr_Thrower() {
        co_await engine::NextFrame{};
        throw std::runtime_error("reef collapsed");
    }
    engine::Routine cr_Until() {
        co_await engine::WaitUntil{[this] { return flag; }};
        ++after_wait;
    }
    engine::Routine cr_SelfStopper() {
        PEL_STOP_ROUTINE(cr_SelfStopper);
        ++after_wait;  // a routine stopping itself runs on to its next wait
        co_await engine::NextFrame{};
        ++after_wait;
    }
};
PEL_REGISTER_COMPONENT(Waiter)
void Waiter::Reflect(engine::TypeBuilder<Waiter>& r) {
    PEL_METHOD(r, Bump);
}

class Routines : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadScene(R"({"objects": [{"name": "W", "components": [{"type": "Waiter"}]}]})");
        w = Get<Waiter>("W");
    }
    Waiter* w = nullptr;
};

TEST_F(Routines, ScaledWaitStandsStillWhileTheGameIsPausedButARealtimeWaitRunsOn) {
    w->StartScaled(1.0f);
    w->StartRealtime(1.0f);
    engine::Time::timeScale = 0.0f;
    StepSeconds(2.0f, 0.02f);
    EXPECT_EQ(w->scaled_done, 0);
    EXPECT_EQ(w->realtime_done, 1);
    engine::Time::timeScale = 1.0f;
    StepSeconds(0.9f, 0.02f);
    EXPECT_EQ(w->scaled_done, 0);
    StepSeconds(0.12f, 0.02f);
    EXPECT_EQ(w->scaled_done, 1);
}

TEST_F(Routines, ScaledWaitEndsOnTheFrameItsTimeIsReached) {
    w->StartScaled(1.0f);
    Step(49, 0.02f);
    EXPECT_EQ(w->scaled_done, 0);
    Step(1, 0.02f);
    EXPECT_EQ(w->scaled_done, 1);
}

TEST_F(Routines, StoppingByNameStopsEveryInstanceOfThatName) {
    w->StartTicker();
    w->StartTicker();
    w->StartScaled(0.1f);
    EXPECT_EQ(w->ticks, 2) << "bodies run to their first wait at once";
    Step();
    EXPECT_EQ(w->ticks, 4);
    w->StopCoroutine("cr_Ticker");
    EXPECT_FALSE(w->IsRunning("cr_Ticker"));
    EXPECT_TRUE(w->IsRunning("cr_Scaled"));
    Step(10);
    EXPECT_EQ(w->ticks, 4);
    EXPECT_EQ(w->scaled_done, 1);
}

TEST_F(Routines, RoutineStoppingItselfRunsToItsNextWaitOnly) {
    w->StartSelfStopper();
    Step(3);
    EXPECT_EQ(w->after_wait, 1);
}

TEST_F(Routines, WaitUntilResumesOnTheFirstFrameThePredicateHolds) {
    w->StartUntil();
    Step(5);
    EXPECT_EQ(w->after_wait, 0);
    w->flag = true;
    Step();
    EXPECT_EQ(w->after_wait, 1);
}

TEST_F(Routines, InvokeCallsTheMethodByNameAfterTheDelayAndNotAfterDestroy) {
    w->Invoke("Bump", 0.5f);
    StepSeconds(0.45f, 0.05f);
    EXPECT_EQ(w->invoked, 0);
    StepSeconds(0.1f, 0.05f);
    EXPECT_EQ(w->invoked, 1);

    w->Invoke("Bump", 0.5f);
    w->CancelInvoke("Bump");
    StepSeconds(1.0f);
    EXPECT_EQ(w->invoked, 1);

    engine::Handle<Waiter> handle = w;
    w->Invoke("Bump", 0.2f);
    engine::Destroy(w->gameObject());
    Step();
    EXPECT_FALSE(handle);
    StepSeconds(1.0f);  // must not touch the destroyed component
    EXPECT_FALSE(engine::Scene::Get().FindPath("W"));
}

TEST_F(Routines, ARoutineNeverResumesOnADestroyedComponent) {
    w->StartTicker();
    w->StartScaled(0.1f);
    engine::Destroy(w->gameObject());
    Step(10);  // ASan catches a resume on freed memory
    EXPECT_EQ(engine::RoutineScheduler::Get().runningCount(), 0u);
}

TEST_F(Routines, AThrowingRoutineIsLoggedWithItsNameAndStopped) {
    int before = engine::RoutineScheduler::Get().failures();
    w->StartThrower();
    Step(2);
    EXPECT_EQ(engine::RoutineScheduler::Get().failures(), before + 1);
    EXPECT_TRUE(LogContains("routine cr_Thrower on W threw: reef collapsed"));
    EXPECT_FALSE(w->IsRunning("cr_Thrower"));
}

TEST_F(Routines, SwitchedOffObjectsStartNoRoutines) {
    w->gameObject()->SetActive(false);
    w->StartTicker();
    EXPECT_EQ(w->ticks, 0);
}

}  // namespace
