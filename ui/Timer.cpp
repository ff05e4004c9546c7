/*
 * Counts down in one-second steps on a single mission level and completes the main quest at the
 * end. Start hides the text, and on the matching level shows it again, subscribes to the timer's
 * own event and begins the count. The routine raises that event, whose handler calls the quest.
 */
#include "ui/Timer.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/IMainQuest.h"
#include "core/Sea.h"
#include "core/StaticData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Text.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(Timer)
void Timer::Reflect(engine::TypeBuilder<Timer>& r) {
    PEL_FIELD(r, levelNumber).AtLeast(0);
    PEL_FIELD(r, seconds).AtLeast(0);
    PEL_FIELD(r, timerText);
    PEL_METHOD(r, StartCountDown);
    PEL_METHOD(r, AddTime);
}

void Timer::Start() {
    engine::Text* text = timerText.get();
    if (text != nullptr)
        text->gameObject()->SetActive(false);
    if (levelNumber != StaticData::MissionLevel)
        return;
    if (text != nullptr)
        text->gameObject()->SetActive(true);
    TimeRunOut.Subscribe(this, &Timer::OnTimeRunOut);
    listening_ = true;
    StartCountDown();
}

// On other levels Start returns before subscribing, so the flag keeps the unsubscribe paired with
// a real subscription.
void Timer::OnDestroy() {
    if (listening_)
        TimeRunOut.Unsubscribe(this, &Timer::OnTimeRunOut);
}

void Timer::StartCountDown() {
    residualTime = seconds;
    ShowTime(residualTime);
    // Stop a count already running, or two routines would each take a second off residualTime.
    PEL_STOP_ROUTINE(cr_CountDown);
    PEL_START_ROUTINE(cr_CountDown);
}

// The running loop rereads residualTime after its wait, so added time shows at the next tick.
void Timer::AddTime(float amountOfTime) {
    residualTime += amountOfTime;
}

// The shortest form of the number: 60, 59, ...; 30.5, 29.5, ...
void Timer::ShowTime(float value) {
    if (engine::Text* text = timerText.get())
        text->text = fmt::format("{}", value);
}

// A start of 2.5 shows 1.5, 0.5, then 0: the last step reaches -0.5, which is clamped for display.
engine::Routine Timer::cr_CountDown() {
    while (residualTime > 0.0f) {
        co_await engine::WaitForSeconds{1.0f};
        residualTime -= 1.0f;
        ShowTime(std::max(0.0f, residualTime));
    }
    TimeRunOut.Raise();
}

void Timer::OnTimeRunOut() {
    if (IMainQuest* quest = Sea::main_quest.get())
        quest->CompleteMission();
}

}  // namespace pelagic
