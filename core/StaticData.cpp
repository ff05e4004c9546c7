#include "core/StaticData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/save/InventoryFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"

namespace pelagic {
namespace {

constexpr StatType kStats[] = {StatType::health, StatType::energy, StatType::hunger,
                               StatType::water};
constexpr std::array<int32_t, StaticData::kMaxStatLevel> kUpgradePrices{200, 300, 400, 500,  600,
                                                                        700, 800, 900, 1000, 1100};

struct State {
    engine::Handle<IPlayerItems> inventory;
    // A damaged inventory file that could not be moved aside is not written over.
    bool bad_file_in_place = false;
};

State& state() {
    static State s;
    return s;
}

engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Default();
}

std::filesystem::path InventoryPath() {
    return engine::DataFolder::Path().string() + std::string(StaticData::savePath);
}

int32_t ReadStatLevel(const char* key) {
    return Store().GetInt(key, 0);
}

int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Experience of the first `levels` levels together.
int64_t SumOfFirst(int64_t levels) {
    if (levels <= 0)
        return 0;
    const auto& table = StaticData::GoldToLevel;
    const auto in_table = std::min<int64_t>(levels, static_cast<int64_t>(table.size()));
    int64_t sum = 0;
    for (int64_t i = 0; i < in_table; ++i)
        sum += table[static_cast<size_t>(i)];
    return sum + (levels - in_table) * int64_t{table.back()};
}

int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int32_t StatLevel(StatType type) {
    auto it = StaticData::StatLevels.find(type);
    return it != StaticData::StatLevels.end() ? it->second : 0;
}

}  // namespace

void StaticData::RegisterInventory(engine::Handle<IPlayerItems> inventory) {
    state().inventory = inventory;
}

void StaticData::Init(int32_t level) {
    ally_info = AllyInfo();
    StatLevels.clear();
    StatUpgradePrices.clear();
    for (StatType stat : kStats) {
        StatLevels[stat] = 1;
        StatUpgradePrices[stat] = kUpgradePrices;
    }
    InitAudio();
    if (level == 0) {
        Load();
    } else {
        LoadDefaultLevel(level);
    }
}

void StaticData::InitAudio() {
    Audio.clear();
    auto clips = engine::Audio::LoadClipsFromFolder("sound");
    if (!clips) {
        engine::Log::Error("sound clips: {}", clips.error());
        return;
    }
    Audio = std::move(clips.value());
}

void StaticData::Load() {
    engine::KeyValueStore& store = Store();
    if (!store.HasKey("GoldCurrent")) {
        LoadDefault();
        return;
    }
    GoldCurrent = store.GetInt("GoldCurrent", 0);
    GoldTotal = store.GetInt("GoldTotal", 0);
    PlayerLevel = store.GetInt("PlayerLevel", 0);
    HigestLevel = store.GetInt("HigestLevel", 0);
    MissionLevel = store.GetInt("MissionLevel", 0);
    TutorialCompleted = store.GetInt("TutorialCompleted", 0) == 1;
    ally_info.Init(store.GetInt("AllyCount", 0), store.GetInt("ChildCount", 0));
    StatLevels[StatType::health] = ReadStatLevel("HealthLevel");
    StatLevels[StatType::energy] = ReadStatLevel("EnergyLevel");
    StatLevels[StatType::hunger] = ReadStatLevel("HungerLevel");
    StatLevels[StatType::water] = ReadStatLevel("WaterLevel");
    secondsInGame = ParseSecondsInGame(store.GetString("secondsInGame", ""));
    sessionDuration = 0.0f;
    gameFinished = store.GetInt("gameFinished", 0) == 1;
    LoadBinaryFile();
}

void StaticData::LoadDefault() {
    secondsInGame = 0;
    GoldCurrent = 0;
    GoldTotal = 0;
    PlayerLevel = 1;
    MissionLevel = 1;
    HigestLevel = 45;
    // A finished tutorial survives a reset of the progress.
    TutorialCompleted = Store().GetInt("TutorialCompleted", 0) == 1;
    gameFinished = false;
    for (StatType stat : kStats)
        StatLevels[stat] = 1;
    // The pending play time is not cleared: the save folds it into the new total.
    Save();
}

void StaticData::LoadDefaultLevel(int32_t level) {
    GoldCurrent = 0;
    GoldTotal = 0;
    PlayerLevel = 1;
    MissionLevel = level;
    HigestLevel = 45;
    TutorialCompleted = true;
    gameFinished = false;
    for (StatType stat : kStats)
        StatLevels[stat] = 1;
    Save();
}

void StaticData::Save() {
    engine::KeyValueStore& store = Store();
    store.SetInt("GoldCurrent", GoldCurrent);
    store.SetInt("GoldTotal", GoldTotal);
    store.SetInt("PlayerLevel", PlayerLevel);
    store.SetInt("HigestLevel", HigestLevel);
    store.SetInt("MissionLevel", MissionLevel);
    store.SetInt("TutorialCompleted", TutorialCompleted ? 1 : 0);
    store.SetInt("ChildCount", ally_info.ChildCount());
    store.SetInt("AllyCount", ally_info.AllyCount());
    store.SetInt("HealthLevel", StatLevel(StatType::health));
    store.SetInt("EnergyLevel", StatLevel(StatType::energy));
    store.SetInt("HungerLevel", StatLevel(StatType::hunger));
    store.SetInt("WaterLevel", StatLevel(StatType::water));
    store.SetInt("gameFinished", gameFinished ? 1 : 0);

    // Whole seconds only: the fraction of the pending time is dropped at every save. A value
    // that is not a finite number adds nothing.
    if (std::isfinite(sessionDuration)) {
        const double whole = std::trunc(static_cast<double>(sessionDuration));
        const auto seconds = static_cast<int64_t>(std::clamp(whole, -9.0e18, 9.0e18));
        if (__builtin_add_overflow(secondsInGame, seconds, &secondsInGame))
            secondsInGame = seconds > 0 ? INT64_MAX : INT64_MIN;
    }
    sessionDuration = 0.0f;
    store.SetString("secondsInGame", std::to_string(secondsInGame));

    if (auto flushed = store.Flush(); !flushed)
        engine::Log::Error("progress not saved: {}", flushed.error());
    SaveToBinaryFile();
}

void StaticData::SaveToBinaryFile() {
    IPlayerItems* inventory = state().inventory.get();
    if (inventory == nullptr) {
        engine::Log::Warning("no inventory registered: {} left as it is", savePath.substr(1));
        return;
    }
    const std::filesystem::path file = InventoryPath();
    if (state().bad_file_in_place) {
        auto aside = InventoryFile::MoveAside(file);
        if (!aside) {
            engine::Log::Error("inventory not saved, the damaged file stays: {}", aside.error());
            return;
        }
        engine::Log::Warning("damaged inventory file kept as {}", aside.value().string());
        state().bad_file_in_place = false;
    }
    if (auto saved = InventoryFile::Save(inventory->GetPlayerItems(), file); !saved)
        engine::Log::Error("inventory not saved: {}", saved.error());
}

void StaticData::LoadBinaryFile() {
    using Status = InventoryFile::LoadResult::Status;
    const std::filesystem::path file = InventoryPath();
    InventoryFile::LoadResult loaded = InventoryFile::Load(file);
    switch (loaded.status) {
        case Status::Missing:
            SaveToBinaryFile();
            return;
        case Status::Unreadable:
            engine::Log::Error("inventory file unreadable, the scene's list is kept: {}",
                               loaded.problem);
            return;
        case Status::Corrupt:
            if (loaded.aside.empty()) {
                state().bad_file_in_place = true;
                engine::Log::Error("inventory file damaged, the scene's list is kept: {}",
                                   loaded.problem);
            } else {
                engine::Log::Error(
                    "inventory file damaged, kept as {}; the scene's list is kept and written at "
                    "the next save: {}",
                    loaded.aside.string(), loaded.problem);
            }
            return;
        case Status::Loaded:
            break;
    }
    // The inventory has no use for empty entries.
    const int32_t dropped = loaded.list.RemoveAll([](const ItemRef& item) { return !item; });
    if (dropped > 0)
        engine::Log::Warning("inventory file: {} empty entries dropped", dropped);
    IPlayerItems* inventory = state().inventory.get();
    if (inventory == nullptr) {
        engine::Log::Warning("no inventory registered: the loaded list is not used");
        return;
    }
    inventory->SetPlayerItems(std::move(loaded.list));
}

void StaticData::AddGold(int32_t value) {
    GoldTotal = SaturatingAdd(GoldTotal, value);
    GoldCurrent = SaturatingAdd(GoldCurrent, value);
    // One level per call at most; the surplus is tested again at the next call.
    const int32_t threshold = ExperienceToLeave(PlayerLevel);
    if (GoldTotal > threshold) {
        GoldTotal -= threshold;
        PlayerLevel += 1;
    }
    Save();
}

int32_t StaticData::ExperienceToLeave(int32_t level) {
    const size_t index = static_cast<size_t>(std::max(level, 1)) - 1;
    return index < GoldToLevel.size() ? GoldToLevel[index] : GoldToLevel.back();
}

int32_t StaticData::ExperienceWhole() {
    return ClampToInt32(SumOfFirst(int64_t{PlayerLevel} - 1) + GoldTotal);
}

int32_t StaticData::ExperienceOnLevel(int32_t experienceWhole) {
    return ClampToInt32(int64_t{experienceWhole} - SumOfFirst(int64_t{PlayerLevel} - 1));
}

int32_t StaticData::LevelFromExperience(int32_t experience) {
    int64_t sum = 0;
    int32_t count = 0;
    for (int32_t entry : GoldToLevel) {
        sum += entry;
        ++count;
        if (sum >= experience)
            return count;
    }
    // Past the table every level needs its last entry.
    const int64_t left = int64_t{experience} - sum;
    const int64_t step = GoldToLevel.back();
    return ClampToInt32(count + (left + step - 1) / step);
}

int32_t StaticData::GetStatValue(StatType type) {
    return ClampToInt32(80 + 20 * int64_t{StatLevel(type)});
}

int32_t StaticData::GetUpgradePrice(StatType type) {
    auto it = StatUpgradePrices.find(type);
    const auto& prices = it != StatUpgradePrices.end() ? it->second : kUpgradePrices;
    const int32_t level = std::clamp(StatLevel(type), 1, kMaxStatLevel);
    return prices[static_cast<size_t>(level - 1)];
}

int64_t StaticData::ParseSecondsInGame(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        return 0;
    return value;
}

}  // namespace pelagic
