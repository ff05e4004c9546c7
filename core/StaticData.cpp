#include "core/StaticData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/save/InventoryFile.h"
#include "core/save/NrbfReader.h"
#include "core/save/NrbfWriter.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Shutdown.h"

namespace pelagic {
namespace {

constexpr StatType kStats[] = {StatType::health, StatType::energy, StatType::hunger,
                               StatType::water};
constexpr std::array<int32_t, StaticData::kMaxStatLevel> kUpgradePrices{200, 300, 400, 500,  600,
                                                                        700, 800, 900, 1000, 1100};

// The inventory's bytes as committed with the progress, and the commit before, kept inside the
// store: a start finds "Data.dat" equal to one of them (or changed by someone else) and brings
// the file up to the store, so the two never disagree after a kill between commit and rename.
constexpr std::string_view kCommittedInventory = "Data.dat";
constexpr std::string_view kPreviousInventory = "Data.dat.previous";

struct State {
    engine::Handle<IPlayerItems> inventory;
    // A damaged inventory file that could not be moved aside is not written over.
    bool bad_file_in_place = false;
    // The bytes "Data.dat" holds now, as this process last read or wrote them; a save with the
    // same list leaves the file alone.
    std::optional<std::string> file_bytes;
    // Progress was loaded in this process, with the store's clear count at that time.
    bool loaded = false;
    uint64_t clears_at_load = 0;
    // The last save failed (its message is logged once, not at every gold gain).
    bool last_save_failed = false;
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

// The inventory without its empty entries, which it has no use for.
ItemList WithoutEmptyEntries(ItemList list) {
    const int32_t dropped = list.RemoveAll([](const ItemRef& item) { return !item; });
    if (dropped > 0)
        engine::Log::Warning("inventory file: {} empty entries dropped", dropped);
    return list;
}

void HandToInventory(ItemList list) {
    IPlayerItems* inventory = state().inventory.get();
    if (inventory == nullptr) {
        engine::Log::Warning("no inventory registered: the loaded list is not used");
        return;
    }
    inventory->SetPlayerItems(WithoutEmptyEntries(std::move(list)));
}

// A store that holds no saved game and never held an inventory was lost (missing, emptied or
// damaged and kept aside) or is the first one: a good "Data.dat" beside it is the player's, and
// it is read before the defaults save anything over it.
void KeepInventoryOfALostStore() {
    if (Store().GetFile(kCommittedInventory) != nullptr)
        return;  // the keys were cleared on purpose: the new game starts from the scene's list
    const std::filesystem::path file = InventoryPath();
    InventoryFile::LoadResult loaded = InventoryFile::Load(file);
    using Status = InventoryFile::LoadResult::Status;
    if (loaded.status == Status::Loaded) {
        engine::Log::Warning(
            "progress store {} holds no saved game, but {} does: its {} entries are kept",
            Store().File().string(), file.string(), loaded.list.Count());
        state().file_bytes = loaded.bytes;
        HandToInventory(std::move(loaded.list));
    } else if (loaded.status == Status::Corrupt) {
        engine::Log::Error("inventory file damaged{}: {}",
                           loaded.aside.empty() ? "" : ", kept as " + loaded.aside.string(),
                           loaded.problem);
        state().bad_file_in_place = loaded.aside.empty();
    }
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
    state().file_bytes.reset();
    state().last_save_failed = false;
    // Nothing else writes the inventory file while the game runs (one game per data folder).
    if (int swept = engine::SweepTemporaryFiles(InventoryPath()); swept > 0)
        engine::Log::Info("removed {} unfinished inventory writes", swept);
    state().loaded = true;
    state().clears_at_load = Store().clears();
    engine::Shutdown::SetFinalSave(&StaticData::SaveAtExit);
    if (level == 0) {
        Load();
    } else {
        LoadDefaultLevel(level);
    }
}

std::string StaticData::SaveProblem() {
    switch (Store().access()) {
        case engine::KeyValueStore::Access::ReadWrite:
            return {};
        case engine::KeyValueStore::Access::ReadOnly:
            return "Progress is not saved: the save folder cannot be written";
        case engine::KeyValueStore::Access::Unavailable:
            return "Progress is not saved: the saved game cannot be read";
    }
    return {};
}

void StaticData::SaveAtExit() {
    if (!state().loaded || Store().clears() != state().clears_at_load)
        return;
    Save();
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
        KeepInventoryOfALostStore();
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

    // The inventory's bytes commit with the keys; the file follows the commit.
    std::optional<std::string> bytes = InventoryBytes();
    if (bytes) {
        const std::string* committed = store.GetFile(kCommittedInventory);
        if (committed == nullptr || *committed != *bytes) {
            if (committed != nullptr)
                store.SetFile(kPreviousInventory, *committed);
            store.SetFile(kCommittedInventory, *bytes);
        }
    }
    if (auto flushed = store.Flush(); !flushed) {
        // The file stays with the last commit, so the two still agree.
        if (!state().last_save_failed)
            engine::Log::Error("progress not saved: {}", flushed.error());
        state().last_save_failed = true;
        return;
    }
    if (state().last_save_failed)
        engine::Log::Info("progress saved again");
    state().last_save_failed = false;
    if (bytes)
        WriteInventoryFile(*bytes);
}

std::optional<std::string> StaticData::InventoryBytes() {
    IPlayerItems* inventory = state().inventory.get();
    if (inventory == nullptr) {
        engine::Log::Warning("no inventory registered: {} left as it is", savePath.substr(1));
        return std::nullopt;
    }
    return NrbfWriter::WriteItemList(inventory->GetPlayerItems());
}

void StaticData::WriteInventoryFile(const std::string& bytes) {
    if (state().file_bytes == bytes)
        return;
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
    if (auto saved = InventoryFile::Replace(bytes, file); !saved) {
        engine::Log::Error("inventory not saved: {}", saved.error());
        state().file_bytes.reset();
        return;
    }
    state().file_bytes = bytes;
}

void StaticData::SaveToBinaryFile() {
    std::optional<std::string> bytes = InventoryBytes();
    if (!bytes)
        return;
    engine::KeyValueStore& store = Store();
    if (store.access() != engine::KeyValueStore::Access::ReadWrite) {
        engine::Log::Warning("{} not written: the progress store cannot be written",
                             savePath.substr(1));
        return;
    }
    // The store keeps the committed copy; the file is written only once that copy is durable.
    const std::string* committed = store.GetFile(kCommittedInventory);
    if (committed == nullptr || *committed != *bytes) {
        if (committed != nullptr)
            store.SetFile(kPreviousInventory, *committed);
        store.SetFile(kCommittedInventory, *bytes);
        if (auto flushed = store.Flush(); !flushed) {
            engine::Log::Error("inventory not saved: {}", flushed.error());
            return;
        }
    }
    WriteInventoryFile(*bytes);
}

void StaticData::LoadBinaryFile() {
    using Status = InventoryFile::LoadResult::Status;
    const std::filesystem::path file = InventoryPath();
    InventoryFile::LoadResult loaded = InventoryFile::Load(file);
    const std::string* committed = Store().GetFile(kCommittedInventory);
    const std::string* previous = Store().GetFile(kPreviousInventory);
    if (committed != nullptr) {
        // The store's copy is the truth the game last committed; the file is brought up to it
        // when it is missing, damaged or one save behind (a kill between commit and rename).
        const bool behind = loaded.status == Status::Loaded && previous != nullptr &&
                            loaded.bytes == *previous && *previous != *committed;
        const bool lost = loaded.status == Status::Missing || loaded.status == Status::Corrupt;
        if (behind || lost || loaded.status == Status::Unreadable) {
            auto list = NrbfReader::ReadItemList(*committed);
            if (list) {
                if (lost) {
                    engine::Log::Warning(
                        "inventory file {}{}; restored from the progress store", file.string(),
                        loaded.status == Status::Missing
                            ? " was missing"
                            : " was damaged (" + loaded.problem + ")" +
                                  (loaded.aside.empty() ? ""
                                                        : ", kept as " + loaded.aside.string()));
                    state().bad_file_in_place =
                        loaded.status == Status::Corrupt && loaded.aside.empty();
                } else if (loaded.status == Status::Unreadable) {
                    engine::Log::Error("inventory file unreadable, the stored copy is used: {}",
                                       loaded.problem);
                }
                if (loaded.status == Status::Unreadable) {
                    state().file_bytes.reset();
                } else {
                    state().file_bytes = loaded.status == Status::Missing
                                             ? std::nullopt
                                             : std::optional<std::string>(loaded.bytes);
                    if (Store().access() == engine::KeyValueStore::Access::ReadWrite)
                        WriteInventoryFile(*committed);
                }
                HandToInventory(std::move(list.value().list));
                return;
            }
            engine::Log::Error("the progress store's copy of the inventory is damaged: {}",
                               list.error());
        } else if (loaded.status == Status::Loaded && loaded.bytes != *committed) {
            engine::Log::Warning(
                "inventory file {} was changed outside the game; its list is used and saved",
                file.string());
        }
    }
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
    state().file_bytes = loaded.bytes;
    HandToInventory(std::move(loaded.list));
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
