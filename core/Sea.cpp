/*
 * Switches the global time scale between 0 and 1; pauses do not nest, so one Play ends several
 * Pause calls.
 */
#include "core/Sea.h"

#include <string>

#include "core/StaticData.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace pelagic {

void Sea::Pause() {
    engine::Time::timeScale = 0.0f;
}

void Sea::Play() {
    engine::Time::timeScale = 1.0f;
    ShowGold();
}

void Sea::ShowGold() {
    if (engine::Text* g = gold.get())
        g->text = std::to_string(StaticData::GoldCurrent);
}

}  // namespace pelagic
