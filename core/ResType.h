// The kinds of things the whale can carry, and the category a kind belongs to in the inventory.
// The number of a kind is what the inventory file stores, so members are never renumbered.
#pragma once

#include <cstdint>

#include "engine/scene/Reflection.h"

namespace pelagic {

enum class ResType : int32_t {
    NONE = 0,
    TEST = 1,
    TEST2 = 2,
    TEST3 = 3,
    EnergyRefillLevel1 = 4,
    EnergyRefillLevel2 = 5,
    BaseSpeedLevel1 = 6,
    JumpSpeedLevel1 = 7,
    StaminaLevel1 = 8,
    AttackLevel1 = 9,
    HungerLevel1 = 10,
    HungerLevel2 = 11,
    ThirstLevel1 = 12,
    ThirstLevel2 = 13,
    HungerDamageLevel1 = 14,
    SaveEnergyDashLevel1 = 15,
    SaveEnergyAttackLevel1 = 16,
    SaveEnergyJumpLevel1 = 17,
    SpeedDashLevel1 = 18,
    QuestShellBrush = 19,
    QuestRope = 20,
    QuestLocket = 21,
    QuestVaseFragment = 22,
    QuestFishfood = 23,
    QuestSackOfGold = 24,
    QuestChestKey = 25,
    SideQuestJellyFish = 26,
    SideQuestStarFish = 27,
    SideQuestGlowingCrystals = 28,
    SideQuestSkeleton = 29,
    SideQuestFishingNet = 30,
    SideQuestNecklace = 31,
    SideQuestPearl = 32,
    SideQuestJewelBox = 33,
};
PEL_ENUM(ResType, NONE, TEST, TEST2, TEST3, EnergyRefillLevel1, EnergyRefillLevel2, BaseSpeedLevel1,
         JumpSpeedLevel1, StaminaLevel1, AttackLevel1, HungerLevel1, HungerLevel2, ThirstLevel1,
         ThirstLevel2, HungerDamageLevel1, SaveEnergyDashLevel1, SaveEnergyAttackLevel1,
         SaveEnergyJumpLevel1, SpeedDashLevel1, QuestShellBrush, QuestRope, QuestLocket,
         QuestVaseFragment, QuestFishfood, QuestSackOfGold, QuestChestKey, SideQuestJellyFish,
         SideQuestStarFish, SideQuestGlowingCrystals, SideQuestSkeleton, SideQuestFishingNet,
         SideQuestNecklace, SideQuestPearl, SideQuestJewelBox)

// Number of named kinds; a file may still carry other numbers, which are kept as they are.
inline constexpr int32_t kResTypeCount = 34;

enum class ItemType : int32_t {
    RESOURCE = 0,
    FOOD = 1,
    QUEST = 2,
    ARTIFACT = 3,
};
PEL_ENUM(ItemType, RESOURCE, FOOD, QUEST, ARTIFACT)

}  // namespace pelagic
