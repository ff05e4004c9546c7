// The fade both floating indicators play: alpha from 0 up to 1 (or 1 down to 0) over `seconds`
// of game time, one step a frame. The last alpha of a fade-out may dip just below 0; the
// renderer draws that as nothing.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/time/Time.h"

namespace pelagic {

// `self` is the indicator that starts the routine (so it stops with it); `set_alpha` its own
// alpha writer.
template <class T>
engine::Routine FadeIndicator(T* self, void (T::*set_alpha)(float), float seconds, bool fade_in) {
    float t = fade_in ? 0.0f : seconds;
    while (fade_in ? t < seconds : t > 0.0f) {
        t += fade_in ? engine::Time::deltaTime : -engine::Time::deltaTime;
        (self->*set_alpha)(t / seconds);
        co_await engine::NextFrame{};
    }
}

}  // namespace pelagic
