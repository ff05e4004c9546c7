#include "creatures/AllyController.h"

#include <algorithm>
#include <charconv>

#include "core/Sea.h"
#include "core/StaticData.h"
#include "creatures/Ally.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"

namespace pelagic {

namespace {

// The herd lines up this far behind the whale, this far apart sideways, centred on the third.
constexpr float kHerdBehind = 25.0f;
constexpr float kHerdSpacing = 15.0f;
constexpr int kHerdCentre = 2;
// Babies line up farther behind, from the whale's line to its right.
constexpr float kBabiesBehind = 50.0f;
constexpr float kBabySpacing = 10.0f;

IWhale* Whale() {
    return Sea::whale ? Sea::whale.get() : IWhale::live.get();
}

}  // namespace

PEL_REGISTER_COMPONENT(AllyController)
void AllyController::Reflect(engine::TypeBuilder<AllyController>& r) {
    PEL_FIELD(r, allies);
    PEL_FIELD(r, spawnPoint);
    PEL_FIELD(r, separator);
    PEL_METHOD(r, ClearAllyData);
    PEL_METHOD(r, MaxAllies);
}

std::vector<int32_t> AllyController::StoredHerd() const {
    const std::string stored = engine::KeyValueStore::Default().GetString(kTamedAlliesKey);
    std::vector<int32_t> numbers;
    size_t begin = 0;
    while (begin <= stored.size()) {
        size_t end = stored.find_first_of(separator, begin);
        if (end == std::string::npos)
            end = stored.size();
        int32_t value = 0;
        const char* first = stored.data() + begin;
        const char* last = stored.data() + end;
        auto [ptr, ec] = std::from_chars(first, last, value);
        if (end > begin && ec == std::errc() && ptr == last)
            numbers.push_back(value);
        begin = end + 1;
    }
    return numbers;
}

void AllyController::Init() {
    // The stored numbers are the whales' places in the list: each one brings back that whale.
    // (Taking only their count would swap a recruited whale for another one at every start, and
    // leave the one recruited free to be recruited twice.) Numbers off the list are skipped.
    std::vector<Ally*> parents;
    for (const int32_t k : StoredHerd()) {
        if (k < 0 || static_cast<size_t>(k) >= allies.size())
            continue;
        Ally* a = allies[static_cast<size_t>(k)].get();
        if (a != nullptr && !a->ally)
            a->AddToHerd();
    }
    // Babies come from the herd members in list order, then from the other whales should more
    // babies be counted than there are members.
    for (const engine::Handle<Ally>& h : allies) {
        if (Ally* a = h.get(); a != nullptr && a->ally)
            parents.push_back(a);
    }
    for (const engine::Handle<Ally>& h : allies) {
        if (Ally* a = h.get(); a != nullptr && !a->ally)
            parents.push_back(a);
    }

    IWhale* whale = Whale();
    std::vector<engine::Handle<Ally>> babies;
    const size_t brood = std::min(
        static_cast<size_t>(std::max(StaticData::ally_info.ChildCount(), 0)), parents.size());
    for (size_t i = 0; i < brood && whale != nullptr; ++i)
        babies.emplace_back(Ally::Breed(parents[i], whale->position()));

    engine::Transform* w = whale != nullptr ? whale->transform() : nullptr;
    int placed = 0;
    for (const engine::Handle<Ally>& handle : allies) {
        Ally* a = handle.get();
        if (a == nullptr)
            continue;
        a->OnTame.Subscribe(this, &AllyController::OnAllyTamed);
        if (a->ally && w != nullptr) {
            a->transform()->SetPosition(
                w->position() - w->forward() * kHerdBehind +
                w->right() * (kHerdSpacing * static_cast<float>(placed - kHerdCentre)));
            ++placed;
        }
    }
    for (size_t i = 0; i < babies.size() && w != nullptr; ++i) {
        if (Ally* baby = babies[i].get()) {
            baby->transform()->SetPosition(w->position() - w->forward() * kBabiesBehind +
                                           w->right() * (kBabySpacing * static_cast<float>(i)));
        }
    }
}

void AllyController::OnAllyTamed(Ally*) {
    std::string list;
    const char joint = separator.empty() ? ',' : separator.front();
    for (size_t i = 0; i < allies.size(); ++i) {
        const Ally* a = allies[i].get();
        if (a == nullptr || !a->ally)
            continue;
        if (!list.empty())
            list += joint;
        list += std::to_string(i);
    }
    engine::KeyValueStore::Default().SetString(kTamedAlliesKey, list);
}

void AllyController::ClearAllyData() {
    engine::KeyValueStore::Default().SetString(kTamedAlliesKey, "");
    StaticData::ally_info.ChildCount(0);
    StaticData::ally_info.AllyCount(0);
}

void AllyController::MaxAllies() {
    engine::KeyValueStore::Default().SetString(kTamedAlliesKey, "0,1,2,3,4");
    StaticData::ally_info.ChildCount(3);
    StaticData::ally_info.AllyCount(5);
}

}  // namespace pelagic
