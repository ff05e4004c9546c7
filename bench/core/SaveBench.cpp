// The cost of one progress save (fourteen keys and the inventory's bytes committed to the store
// in one transaction, one sync; the inventory file of 12 entries replaced by a rename when its
// bytes changed), beside the same file bytes written plainly with fwrite and no sync or rename.
// Each reports its median and 99th percentile per call; the interleaved benchmarks report the
// ratio: a gold gain (the inventory as it was, the game's most frequent save) and a save after
// the inventory changed (the file rewritten too). Beside them a bare fdatasync of one 4 KiB page
// written over in place, the disk's floor for any save that survives a power loss.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/StaticData.h"
#include "core/save/NrbfWriter.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEntries = 12;

class BenchInventory final : public engine::Component, public pelagic::IPlayerItems {
    PEL_COMPONENT(BenchInventory)
public:
    pelagic::ItemList items;
    pelagic::ItemList& GetPlayerItems() override { return items; }
    void SetPlayerItems(pelagic::ItemList list) override { items = std::move(list); }
};
PEL_REGISTER_COMPONENT(BenchInventory)
void BenchInventory::Reflect(engine::TypeBuilder<BenchInventory>&) {}

// A private data folder with a started game holding 12 inventory entries.
class SaveFixture {
public:
    SaveFixture() {
        // A new folder each time: the store re-opens only when the folder changes.
        static int runs = 0;
        folder_ =
            std::filesystem::temp_directory_path() /
            ("pelagic-bench-save-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::DataFolder::Override(folder_);
        engine::Log::SetPrintLevel(engine::LogLevel::Error);
        auto* go = engine::Scene::Get().CreateGameObject("Inventory");
        auto* inventory = go->AddComponent<BenchInventory>();
        inventory_ = inventory;
        for (int i = 0; i < kEntries; ++i) {
            inventory->items.Add(pelagic::MakeItem(10 + i, static_cast<pelagic::ResType>(19 + i)));
        }
        pelagic::StaticData::RegisterInventory(engine::Handle<pelagic::IPlayerItems>(inventory));
        pelagic::StaticData::Init(1);
        bytes_ = pelagic::NrbfWriter::WriteItemList(inventory->items);
    }
    ~SaveFixture() {
        if (sync_fd_ >= 0)
            ::close(sync_fd_);
        engine::Scene::Get().Clear();
        engine::DataFolder::Override({});
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // As every gold gain does: one changed value, then the whole save.
    void Save() {
        pelagic::StaticData::GoldCurrent += 1;
        pelagic::StaticData::Save();
    }
    // A save after something was taken: the inventory's bytes differ from the last save.
    void SaveWithChangedInventory() {
        inventory_->items[0]->amount += 1;
        pelagic::StaticData::GoldCurrent += 1;
        pelagic::StaticData::Save();
    }
    void PlainWrite() {
        std::FILE* f = std::fopen((folder_ / "plain.dat").c_str(), "wb");
        std::fwrite(bytes_.data(), 1, bytes_.size(), f);
        std::fclose(f);
    }
    // One page written over in place and synced: what the disk asks of one durable commit.
    void BareSync() {
        if (sync_fd_ < 0)
            sync_fd_ = ::open((folder_ / "sync.dat").c_str(), O_RDWR | O_CREAT, 0644);
        static const std::string page(4096, 'p');
        if (::pwrite(sync_fd_, page.data(), page.size(), 0) < 0 || ::fdatasync(sync_fd_) != 0)
            std::abort();
    }
    size_t bytes() const { return bytes_.size(); }

private:
    std::filesystem::path folder_;
    std::string bytes_;
    BenchInventory* inventory_ = nullptr;
    int sync_fd_ = -1;
};

template <class F>
double Millis(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Percentile(std::vector<double> samples, double p) {
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    const auto index = static_cast<size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(index, samples.size() - 1)];
}

void Report(benchmark::State& state, const std::string& prefix, const std::vector<double>& ms) {
    state.counters[prefix + "median_ms"] = Percentile(ms, 0.5);
    state.counters[prefix + "p99_ms"] = Percentile(ms, 0.99);
}

void BM_StaticDataSave(benchmark::State& state) {
    SaveFixture fixture;
    std::vector<double> ms;
    for (auto _ : state)
        ms.push_back(Millis([&] { fixture.Save(); }));
    Report(state, "", ms);
    state.counters["file_bytes"] = static_cast<double>(fixture.bytes());
}
BENCHMARK(BM_StaticDataSave)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_InventoryBytesPlainFwrite(benchmark::State& state) {
    SaveFixture fixture;
    std::vector<double> ms;
    for (auto _ : state)
        ms.push_back(Millis([&] { fixture.PlainWrite(); }));
    Report(state, "", ms);
}
BENCHMARK(BM_InventoryBytesPlainFwrite)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// A save, the plain write and the bare sync in turn, so the machine's state is the same for each;
// reports save ÷ plain write.
template <class SaveOnce>
void SaveOverPlainWrite(benchmark::State& state, SaveOnce save_once) {
    SaveFixture fixture;
    std::vector<double> save_ms, plain_ms, sync_ms;
    for (auto _ : state) {
        save_ms.push_back(Millis([&] { save_once(fixture); }));
        plain_ms.push_back(Millis([&] { fixture.PlainWrite(); }));
        sync_ms.push_back(Millis([&] { fixture.BareSync(); }));
    }
    Report(state, "save_", save_ms);
    Report(state, "fwrite_", plain_ms);
    Report(state, "fdatasync_", sync_ms);
    state.counters["ratio_median"] = Percentile(save_ms, 0.5) / Percentile(plain_ms, 0.5);
    state.counters["ratio_p99"] = Percentile(save_ms, 0.99) / Percentile(plain_ms, 0.99);
}

void BM_SaveOverPlainWrite(benchmark::State& state) {
    SaveOverPlainWrite(state, [](SaveFixture& f) { f.Save(); });
}
BENCHMARK(BM_SaveOverPlainWrite)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The same with the inventory changing before each save, so the file is replaced every time.
void BM_ChangedInventorySaveOverPlainWrite(benchmark::State& state) {
    SaveOverPlainWrite(state, [](SaveFixture& f) { f.SaveWithChangedInventory(); });
}
BENCHMARK(BM_ChangedInventorySaveOverPlainWrite)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
