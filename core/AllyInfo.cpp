/*
 * Keeps the two herd counters and works out, from the player's current level, how many places are
 * open and which level opens the next. Capacities are computed afresh on each call, so a level
 * gained counts at once.
 */
#include "core/AllyInfo.h"

#include <algorithm>
#include <span>

#include "core/StaticData.h"

namespace pelagic {
namespace {

// The number of thresholds at or below the player level, scanning from the start.
int32_t Capacity(std::span<const int32_t> levels) {
    const int32_t level = StaticData::PlayerLevel;
    int32_t count = 0;
    // Stops at the first threshold above the level, so the lists must be in ascending order. Level
    // 16 against 5, 15, 25, 35 gives 2.
    while (count < static_cast<int32_t>(levels.size()) && levels[count] <= level)
        ++count;
    return count;
}

int32_t NextLevel(std::span<const int32_t> levels, int32_t capacity) {
    // The capacity is also the index of the next threshold: 2 gives 25. A full capacity of 4 is
    // held to index 3, giving 35. The list must not be empty.
    return levels[std::min<size_t>(static_cast<size_t>(capacity), levels.size() - 1)];
}

}  // namespace

void AllyInfo::Init(int32_t ally_count_value, int32_t child_count_value) {
    ally_count = ally_count_value;
    child_count = child_count_value;
}

void AllyInfo::AllyCount(int32_t value) {
    // Changed before saving, so that the save can include the new count.
    ally_count = value;
    StaticData::Save();
}

void AllyInfo::ChildCount(int32_t value) {
    child_count = value;
    StaticData::Save();
}

int32_t AllyInfo::AllyCapacity() const {
    return Capacity(levels_to_ally);
}

int32_t AllyInfo::ChildCapacity() const {
    return Capacity(levels_to_child);
}

int32_t AllyInfo::NextAllyLevel() const {
    return NextLevel(levels_to_ally, AllyCapacity());
}

int32_t AllyInfo::NextChildLevel() const {
    return NextLevel(levels_to_child, ChildCapacity());
}

}  // namespace pelagic
