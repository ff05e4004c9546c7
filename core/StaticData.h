// The player's progress for the whole run: gold and experience, player and mission level, the
// stat upgrade levels, tutorial and end-of-game flags, herd counters and play time. Process-wide
// state that survives scene loads; the game scene re-initialises it at every start. Persisted in
// the key-value store and in the inventory file "Data.dat".
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/AllyInfo.h"
#include "core/StatType.h"
#include "core/save/ItemList.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Handle.h"

namespace pelagic {

// What the progress store needs of the inventory: the list it saves, and the operation that
// takes a loaded list and announces the change to the inventory's listeners.
class IPlayerItems {
public:
    virtual ItemList& GetPlayerItems() = 0;
    virtual void SetPlayerItems(ItemList newPlayerItems) = 0;

protected:
    ~IPlayerItems() = default;
};

class StaticData {
public:
    StaticData() = delete;

    static constexpr int32_t kMaxStatLevel = 10;
    static constexpr size_t kGoldToLevelEntries = 32;

    // Upgrade level of each stat, 1 to 10. Empty before Init.
    static inline std::map<StatType, int32_t> StatLevels;
    // Price of the next upgrade while a stat is at level L (entry L, from 1). Empty before Init.
    static inline std::map<StatType, std::array<int32_t, kMaxStatLevel>> StatUpgradePrices;
    // Experience gathered inside the current player level (not a lifetime total).
    static inline int32_t GoldTotal = 0;
    // Spendable gold.
    static inline int32_t GoldCurrent = 1000;
    static inline int32_t PlayerLevel = 1;
    // Number of the current main-quest mission.
    static inline int32_t MissionLevel = 1;
    // Mission bound used by the main-quest completion; 45 after a default start.
    static inline int32_t HigestLevel = 1;
    static inline bool TutorialCompleted = false;
    // Sound clips by clip name, from the assets folder "sound".
    static inline engine::Audio::ClipTable Audio;
    static inline AllyInfo ally_info;
    // Play time since the last save in seconds of game time, not yet in `secondsInGame`.
    static inline float sessionDuration = 0.0f;
    // Play time of the whole game, seconds.
    static inline int64_t secondsInGame = 0;
    static inline bool gameFinished = false;
    static constexpr std::string_view savePath = "/Data.dat";
    // Experience that must be exceeded to leave level k (entry k, from 1). Levels past the
    // table need its last entry each.
    static constexpr std::array<int32_t, kGoldToLevelEntries> GoldToLevel{
        100,  130,  156,   187,   225,   270,   323,   388,   466,   559,   671,
        805,  966,  1159,  1391,  1669,  2003,  2403,  2884,  3461,  4153,  4984,
        7177, 8612, 10335, 12402, 14882, 17858, 21430, 40000, 50000, 100000};

    // The inventory whose list is saved and loaded; the game scene registers it at wake-up.
    static void RegisterInventory(engine::Handle<IPlayerItems> inventory);

    static void Init(int32_t level);
    static void Load();
    static void LoadDefault();
    static void LoadDefaultLevel(int32_t level);
    static void Save();
    static void LoadBinaryFile();
    static void SaveToBinaryFile();
    static void InitAudio();

    static void AddGold(int32_t value);
    static int32_t ExperienceWhole();
    static int32_t LevelFromExperience(int32_t experience);
    static int32_t ExperienceOnLevel(int32_t experienceWhole);
    // Maximum of a stat at its upgrade level: 80 + 20 × level.
    static int32_t GetStatValue(StatType type);
    // Price of a stat's next upgrade. Levels outside 1…10 have no entry of their own and answer
    // the nearest one.
    static int32_t GetUpgradePrice(StatType type);

    // Why this run cannot save progress at the moment (the store is read-only or could not be
    // read); empty when it can. The game shows it on the HUD.
    static std::string SaveProblem();
    // The save when the session ends (window closed, quit, SIGINT/SIGTERM): only once progress
    // was loaded in this process, and not after its keys were deleted since.
    static void SaveAtExit();

    // The experience needed to leave `level`; levels below 1 count as 1.
    static int32_t ExperienceToLeave(int32_t level);
    // Parses "secondsInGame": a signed 64-bit decimal, blanks around it allowed; 0 otherwise.
    static int64_t ParseSecondsInGame(std::string_view text);

private:
    // The registered inventory's list encoded; none without an inventory.
    static std::optional<std::string> InventoryBytes();
    // Replaces "Data.dat" with committed bytes, unless it holds them already.
    static void WriteInventoryFile(const std::string& bytes);
};

}  // namespace pelagic
