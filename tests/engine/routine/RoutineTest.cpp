/*
 * Runs coroutines on a test component and counts how far they get as frames, physics steps and
 * game time pass. A Start method runs a body up to its first wait, and the scheduler resumes it
 * during later Step calls, so each test starts routines, steps a known amount and compares the
 * counters. The same scheduler is reached through one shared instance, whose running count shows
 * whether ended, stopped or destroyed routines have really left it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Reflection.h"
#include "engine/time/Time.h"
#include "tests/testkit/GameTest.h"

namespace {

// Holds the routines under test and the counters they raise. Most counters go up after a wait, so
// a value tells how many times a routine was resumed; ticks goes up before it and so already
// counts the start.
class Waiter final : public engine::Component {
    PEL_COMPONENT(Waiter)
public:
    int scaled_done = 0;
    int realtime_done = 0;
    int ticks = 0;
    int invoked = 0;
    int after_wait = 0;
    bool flag = false;

    // The string is the key that StopCoroutine and IsRunning search for, so it has to match the
    // routine's name.
    void StartScaled(float seconds) { StartCoroutine("cr_Scaled", cr_Scaled(seconds)); }
    void StartRealtime(float seconds) { StartCoroutine("cr_Realtime", cr_Realtime(seconds)); }
    void StartTicker() { PEL_START_ROUTINE(cr_Ticker); }
    void StartThrower() { PEL_START_ROUTINE(cr_Thrower); }
    void StartUntil() { PEL_START_ROUTINE(cr_Until); }
    void StartSelfStopper() { PEL_START_ROUTINE(cr_SelfStopper); }
    void StartRelay(int legs) { StartCoroutine("cr_Relay", cr_Relay(legs)); }
    void StartStepCounter() { PEL_START_ROUTINE(cr_StepCounter); }
    void StartStepRelay(int legs) { StartCoroutine("cr_StepRelay", cr_StepRelay(legs)); }
    int steps_seen = 0;
    int step_relays = 0;
    void Bump() { ++invoked; }
    int relays = 0;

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
    // The wait comes first so that the exception leaves the body during a later frame, while the
    // scheduler is resuming it, and not inside the call that started it.
    engine::Routine cr_Thrower() {
        co_await engine::NextFrame{};
        throw std::runtime_error("reef collapsed");
    }
    engine::Routine cr_Until() {
        co_await engine::WaitUntil{[this] { return flag; }};
        ++after_wait;
    }
    // Each leg waits a frame, then hands over to a fresh routine of the same name, as a
    // creature's state timer does when it picks its next state.
    engine::Routine cr_Relay(int legs) {
        co_await engine::NextFrame{};
        ++relays;
        if (legs > 1)
            StartRelay(legs - 1);
    }
    engine::Routine cr_StepCounter() {
        while (true) {
            co_await engine::WaitForFixedUpdate{};
            ++steps_seen;
        }
    }
    engine::Routine cr_StepRelay(int legs) {
        co_await engine::WaitForFixedUpdate{};
        ++step_relays;
        if (legs > 1)
            StartStepRelay(legs - 1);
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
    // Invoke and CancelInvoke are given the method as a string, so Bump has to be registered here
    // to be found by name.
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
    // Only 0.9 of the 1.0 seconds has passed in game time, as the 2 paused seconds must not count.
    // The next 0.12 brings it to 1.02, past the end.
    StepSeconds(0.9f, 0.02f);
    EXPECT_EQ(w->scaled_done, 0);
    StepSeconds(0.12f, 0.02f);
    EXPECT_EQ(w->scaled_done, 1);
}

TEST_F(Routines, ScaledWaitEndsOnTheFrameItsTimeIsReached) {
    w->StartScaled(1.0f);
    // 49 frames of 0.02 make 0.98 seconds, and the 50th reaches 1.00. Rounding in the summed frame
    // times must not put the end off by a frame.
    Step(49, 0.02f);
    EXPECT_EQ(w->scaled_done, 0);
    Step(1, 0.02f);
    EXPECT_EQ(w->scaled_done, 1);
}

TEST_F(Routines, StoppingByNameStopsEveryInstanceOfThatName) {
    w->StartTicker();
    w->StartTicker();
    // A routine with another name, there to show that stopping the tickers leaves it running to
    // its end.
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

TEST_F(Routines, ManyRoutinesEndingAroundLiveOnesLeaveTheLiveOnesRunningInStep) {
    // A crowd of short timers ending on different frames, a relay that ends and restarts itself
    // every frame, and a ticker that must see every frame throughout.
    w->StartTicker();
    // The waits run from 0.02 to 0.40 seconds in 20 lengths, so three timers end on each of the
    // frames 1 to 20.
    for (int i = 0; i < 60; ++i)
        w->StartScaled(0.02f * static_cast<float>(1 + i % 20));
    w->StartRelay(30);
    // One ticker, 60 timers and one relay leg make 62.
    EXPECT_EQ(engine::RoutineScheduler::Get().runningCount(), 62u);
    for (int frame = 1; frame <= 40; ++frame) {
        Step(1, 0.02f);
        SCOPED_TRACE(frame);
        ASSERT_EQ(w->ticks, 1 + frame);
        // Leg n ends on frame n and starts its successor in that same frame, so the name stays in
        // use until leg 30 ends on frame 30 with none to follow.
        EXPECT_EQ(w->relays, std::min(frame, 30));
        EXPECT_EQ(w->IsRunning("cr_Relay"), frame < 30);
        EXPECT_EQ(w->IsRunning("cr_Scaled"), frame < 20);
    }
    EXPECT_EQ(w->scaled_done, 60);
    EXPECT_EQ(engine::RoutineScheduler::Get().runningCount(), 1u);
    // Names of ended routines are free again; stopping the ticker leaves nothing behind.
    w->StartScaled(0.1f);
    w->StopCoroutine("cr_Ticker");
    Step(10, 0.02f);
    // The ticker counted 1 at its start and 40 in the loop, then was stopped before these ten
    // frames.
    EXPECT_EQ(w->ticks, 41);
    EXPECT_EQ(w->scaled_done, 61);
    EXPECT_EQ(engine::RoutineScheduler::Get().runningCount(), 0u);
}

TEST_F(Routines, PhysicsStepWaitsResumeOncePerStepEvenAfterStepsWithNoneWaiting) {
    Step(5, 0.02f);  // steps pass with nobody waiting for one
    w->StartStepCounter();
    w->StartStepRelay(3);
    Step(3, 0.04f);  // two physics steps a frame
    // Three frames of two physics steps make 6 resumes. The four short frames below add 0.04
    // seconds, or two more steps, for 8.
    EXPECT_EQ(w->steps_seen, 6);
    EXPECT_EQ(w->step_relays, 3) << "a relay leg started during a step waits for the next one";
    EXPECT_FALSE(w->IsRunning("cr_StepRelay"));
    Step(4, 0.01f);  // a physics step every other frame
    EXPECT_EQ(w->steps_seen, 8);
    w->StopCoroutine("cr_StepCounter");
    Step(5, 0.02f);
    w->StartStepRelay(2);
    Step(1, 0.02f);
    EXPECT_EQ(w->steps_seen, 8);
    // The relay had reached 3, and a single physics step completes just the first of its two new
    // legs.
    EXPECT_EQ(w->step_relays, 4);
}

TEST_F(Routines, RoutineStoppingItselfRunsToItsNextWaitOnly) {
    w->StartSelfStopper();
    Step(3);
    // The first count comes right after the stop, still in the starting call; the second lies
    // beyond the wait and must never run.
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
    // Nine frames of 0.05 make 0.45 seconds, just short of the delay; two more make 0.55.
    StepSeconds(0.45f, 0.05f);
    EXPECT_EQ(w->invoked, 0);
    StepSeconds(0.1f, 0.05f);
    EXPECT_EQ(w->invoked, 1);

    w->Invoke("Bump", 0.5f);
    w->CancelInvoke("Bump");
    StepSeconds(1.0f);
    EXPECT_EQ(w->invoked, 1);

    // The handle turns empty when the component is destroyed, whereas the raw pointer w keeps its
    // old value and must not be used after the Step below.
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
    // The failure count belongs to the shared scheduler, so the test compares against its value
    // beforehand and does not assume zero.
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
    // Zero shows that the body did not run even to its first wait, since ticks is raised before
    // it.
    EXPECT_EQ(w->ticks, 0);
}

}  // namespace
