/*
 * The paused flag makes repeated focus events harmless, so the handlers may be called in any
 * order.
 */
#include "app/FocusPause.h"

#include "engine/time/Time.h"

namespace pelagic_app {

void FocusPause::OnFocusLost() {
    if (paused_)
        return;
    paused_ = true;
    // A second save would store the 0 set below.
    saved_scale_ = engine::Time::timeScale;
    engine::Time::timeScale = 0.0f;
}

void FocusPause::OnFocusGained() {
    if (!paused_)
        return;
    paused_ = false;
    if (engine::Time::timeScale == 0.0f)
        engine::Time::timeScale = saved_scale_;
}

}  // namespace pelagic_app
