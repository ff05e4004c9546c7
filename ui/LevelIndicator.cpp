/*
 * Copies the level and the experience total out of StaticData and draws them as two texts and a
 * bar. Update compares the store with the copies each frame and calls Show when either differs, so
 * the strings are not rebuilt every frame.
 */
#include "ui/LevelIndicator.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "core/StaticData.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(LevelIndicator)
void LevelIndicator::Reflect(engine::TypeBuilder<LevelIndicator>& r) {
    PEL_FIELD(r, levelText);
    PEL_FIELD(r, fill);
    PEL_FIELD(r, experienceText);
}

void LevelIndicator::Start() {
    Show();
}

void LevelIndicator::Update() {
    if (StaticData::PlayerLevel != shown_level_ || StaticData::GoldTotal != shown_experience_)
        Show();
}

void LevelIndicator::Show() {
    shown_level_ = StaticData::PlayerLevel;
    shown_experience_ = StaticData::GoldTotal;
    const int32_t needed = StaticData::ExperienceToLeave(shown_level_);
    if (engine::Text* t = levelText.get())
        t->text = fmt::format("Level {}", shown_level_);
    if (engine::Image* bar = fill.get()) {
        // 124 of 156 fills 0.79 of the bar. A needed amount of 0 or less gives an empty bar
        // instead of a division by zero.
        bar->fillAmount =
            needed > 0 ? std::clamp(static_cast<float>(shown_experience_) / needed, 0.0f, 1.0f)
                       : 0.0f;
    }
    if (engine::Text* t = experienceText.get())
        t->text = fmt::format("{} / {} XP", shown_experience_, needed);
}

}  // namespace pelagic
