/*
 * Keeps a current and a maximum value per stat in two maps. After construction, the methods that
 * change a current value go through Write, which clamps, stores and then raises the event.
 * SetMaxValue bypasses it and raises nothing.
 */
#include "player/PlayerStats.h"

#include <algorithm>

#include "core/Sea.h"
#include "quests/DialogController.h"

namespace pelagic {

bool PlayerInDialog() {
    DialogController* dialogs = Sea::dialog_controller.get();
    return dialogs != nullptr && dialogs->playerInDialog;
}

PlayerStats::PlayerStats(int32_t max_hp, int32_t max_en, int32_t max_hunger, int32_t max_water)
    : PlayerStats(std::map<StatType, int32_t>{{StatType::health, max_hp},
                                              {StatType::energy, max_en},
                                              {StatType::hunger, max_hunger},
                                              {StatType::water, max_water}}) {}

PlayerStats::PlayerStats(const std::map<StatType, int32_t>& values) {
    for (const auto& [type, value] : values) {
        current_values[type] = value;
        max_values[type] = value;
    }
}

int32_t PlayerStats::GetCurrentValue(StatType type) const {
    auto it = current_values.find(type);
    return it != current_values.end() ? it->second : 0;
}

int32_t PlayerStats::GetMaxValue(StatType type) const {
    auto it = max_values.find(type);
    return it != max_values.end() ? it->second : 0;
}

void PlayerStats::Write(StatType type, int64_t value) {
    auto current = current_values.find(type);
    auto max = max_values.find(type);
    if (current == current_values.end() || max == max_values.end())
        return;
    // With a maximum of 100, 95 + 10 is stored as 100 and 5 - 10 as 0. The cast loses nothing,
    // since the result is no larger than an int32 maximum.
    current->second = value < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(value, max->second));
    // Listeners run after the map holds the new value, so a listener reading the stats sees it.
    OnValueChanged.Raise(type, current->second);
}

void PlayerStats::SetCurrentValue(StatType type, int32_t value) {
    Write(type, value);
}

// Lowering a maximum from 100 to 80 while the current value is 90 leaves 90; the next Decriment
// outside a dialog asks for 89 and stores 80.
void PlayerStats::SetMaxValue(StatType type, int32_t value) {
    auto max = max_values.find(type);
    if (max != max_values.end())
        max->second = value;
}

void PlayerStats::AddValue(StatType type, int32_t value) {
    Write(type, static_cast<int64_t>(GetCurrentValue(type)) + value);
}

void PlayerStats::Incriment(StatType type) {
    AddValue(type, 1);
}

void PlayerStats::Decriment(StatType type) {
    if (!PlayerInDialog()) {
        AddValue(type, -1);
        return;
    }
    // Talking stops the drain but not the announcement; the value is left exactly as it is.
    if (current_values.count(type) != 0 && max_values.count(type) != 0) {
        // The count test keeps this operator[] from inserting a zero entry for an absent stat.
        OnValueChanged.Raise(type, current_values[type]);
    }
}

}  // namespace pelagic
