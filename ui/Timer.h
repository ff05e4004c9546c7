// A countdown shown on one mission level only; when it runs out the mission is complete (a
// survive-for-a-while mission). It counts game time, so it stops while the game is paused.
#pragma once

#include <cstdint>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace engine {
class Text;
}

namespace pelagic {

class Timer final : public engine::Component {
    PEL_COMPONENT(Timer)
public:
    int32_t levelNumber{};                   // scene-set; the mission level it runs on
    float seconds = 60.0f;                   // scene-set; the countdown's length, seconds
    engine::Handle<engine::Text> timerText;  // scene-set; hidden on every other mission
    float residualTime = 0.0f;               // seconds left

    engine::Event<Timer> TimeRunOut;

    void StartCountDown();
    void AddTime(float amountOfTime);

private:
    void Start() override;
    void OnDestroy() override;
    void OnTimeRunOut();
    void ShowTime(float value);
    engine::Routine cr_CountDown();

    bool listening_ = false;
};

}  // namespace pelagic
