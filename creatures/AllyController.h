// The scene's recruitable whales. At scene start it rebuilds the herd and its babies from the
// stored progress and lines them up behind the whale; whenever a whale joins the herd it stores
// which of its whales are herd members.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Transform;
}

namespace pelagic {

class Ally;

class AllyController final : public engine::Component {
    PEL_COMPONENT(AllyController)
public:
    // Key of the stored herd list: positions in `allies`, ascending, joined by the separator.
    static constexpr const char* kTamedAlliesKey = "TamedAllies";

    // Every recruitable whale, in a fixed order; the stored herd list names them by position.
    std::vector<engine::Handle<Ally>> allies;
    engine::Handle<engine::Transform> spawnPoint;  // scene-set; unused
    std::string separator = ",";                   // between the numbers of the stored list

    // Rebuilds the herd and the babies; the game scene controller calls it once, last.
    void Init();
    // Developer operations: an empty herd, or a full one with three babies.
    void ClearAllyData();
    void MaxAllies();

    // The stored herd list read as numbers; pieces that are not numbers are left out.
    std::vector<int32_t> StoredHerd() const;

private:
    // A whale joined the herd: store the herd list.
    void OnAllyTamed(Ally* tamed);
};

}  // namespace pelagic
