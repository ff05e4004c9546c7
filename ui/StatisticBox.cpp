/*
 * Fills the statistics page from the static player data and the current whale. Start and outside
 * callers both go through Show, which switches the page on, writes the text lines, saves, and then
 * lays out the herd and baby icons from the ally counts. Scene handles are checked before use, so
 * a page without some of its texts or icons still fills the rest.
 */
#include "ui/StatisticBox.h"

#include <fmt/format.h>

#include "core/IWhale.h"
#include "core/Sea.h"
#include "core/StaticData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pelagic {

namespace {

void SetLine(const engine::Handle<engine::Text>& text, const std::string& line) {
    if (engine::Text* t = text.get())
        t->text = line;
}

// Without a whale in the sea the line reads 0 rather than failing.
int32_t Stat(StatType type) {
    const IWhale* whale = Sea::whale.get();
    return whale != nullptr ? whale->StatValue(type) : 0;
}

}  // namespace

PEL_REGISTER_COMPONENT(StatisticBox)
void StatisticBox::Reflect(engine::TypeBuilder<StatisticBox>& r) {
    PEL_FIELD(r, level);
    PEL_FIELD(r, health);
    PEL_FIELD(r, energy);
    PEL_FIELD(r, hunger);
    PEL_FIELD(r, water);
    PEL_FIELD(r, herd);
    PEL_FIELD(r, breed);
    PEL_FIELD(r, xpText);
    PEL_FIELD(r, lvlUpText);
    PEL_FIELD(r, survivedText);
    PEL_FIELD(r, herd_parent);
    PEL_FIELD(r, herd_width_base);
    PEL_FIELD(r, message_herd);
    PEL_FIELD(r, message_breed);
    PEL_METHOD(r, Show);
}

void StatisticBox::Start() {
    Show();
}

std::string StatisticBox::SurvivedLine(int64_t total_seconds) {
    // 90000 s is 25 hours, which wraps to 1 and gives "Survived: 01 hours"; 125 s has no full hour
    // and gives "Survived: 02 minutes", dropping the 5 seconds.
    const int64_t hours = total_seconds / 3600 % 24;  // whole days are not counted
    const int64_t minutes = total_seconds / 60 % 60;
    const int64_t seconds = total_seconds % 60;
    if (hours > 0)
        return fmt::format("Survived: {:02} hours", hours);
    if (minutes > 0)
        return fmt::format("Survived: {:02} minutes", minutes);
    return fmt::format("Survived: {:02} seconds", seconds);
}

void StatisticBox::Show() {
    gameObject()->SetActive(true);
    SetLine(level, "Level: " + std::to_string(StaticData::PlayerLevel));
    SetLine(health, "Health: " + std::to_string(Stat(StatType::health)));
    SetLine(energy, "Energy: " + std::to_string(Stat(StatType::energy)));
    SetLine(hunger, "Hunger: " + std::to_string(Stat(StatType::hunger)));
    SetLine(water, "Water: " + std::to_string(Stat(StatType::water)));
    SetLine(xpText, "XP: " + std::to_string(StaticData::GoldTotal));
    SetLine(lvlUpText,
            "Level up: " + std::to_string(StaticData::ExperienceToLeave(StaticData::PlayerLevel)));
    // Stored total plus this run's time, taken before Save below folds the run into that total.
    const int64_t played =
        StaticData::secondsInGame + static_cast<int64_t>(StaticData::sessionDuration);
    SetLine(survivedText, SurvivedLine(played));
    StaticData::Save();

    const int32_t allies = StaticData::ally_info.AllyCount();
    const int32_t babies = StaticData::ally_info.ChildCount();
    if (engine::Text* t = message_herd.get())
        t->gameObject()->SetActive(allies == 0);
    if (engine::Text* t = message_breed.get())
        t->gameObject()->SetActive(babies == 0);
    // The parent widens with the herd: 3 allies at the default base of 100 make it 300 units wide,
    // and no allies make it 0.
    if (engine::RectTransform* parent = herd_parent.get())
        parent->sizeDelta.x = herd_width_base * static_cast<float>(allies);
    // Bounded by the icon list as well as the count, so with 5 allies and 4 icons the loop stops
    // after the fourth.
    for (int32_t i = 0; i < allies && i < static_cast<int32_t>(herd.size()); ++i) {
        if (engine::GameObject* icon = herd[i].get())
            icon->SetActive(true);
    }
    for (int32_t i = 0; i < babies && i < static_cast<int32_t>(breed.size()); ++i) {
        if (engine::GameObject* icon = breed[i].get())
            icon->SetActive(true);
    }
}

}  // namespace pelagic
