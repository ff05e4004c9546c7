// The herd's two stored counters, recruited whales and bred babies, and the player levels that
// cap them. Setting a counter saves the whole progress.
#pragma once

#include <array>
#include <cstdint>

namespace pelagic {

class AllyInfo {
public:
    // Player levels at which the 1st, 2nd, 3rd and 4th recruit become possible.
    std::array<int32_t, 4> levels_to_ally{5, 15, 25, 35};
    // Player levels at which the 1st, 2nd and 3rd baby become possible.
    std::array<int32_t, 3> levels_to_child{10, 20, 30};

    // Sets both counters without saving (the progress load uses it).
    void Init(int32_t ally_count, int32_t child_count);

    int32_t AllyCount() const { return ally_count; }
    void AllyCount(int32_t value);
    int32_t ChildCount() const { return child_count; }
    void ChildCount(int32_t value);

    // How many recruits / babies the current player level allows.
    int32_t AllyCapacity() const;
    int32_t ChildCapacity() const;
    bool AllyAllowed() const { return ally_count < AllyCapacity(); }
    bool ChildAllowed() const { return child_count < ChildCapacity(); }
    // The first threshold not yet reached. Once every threshold is reached the herd (or the
    // brood) is complete and there is no next level; the last threshold is answered then.
    int32_t NextAllyLevel() const;
    int32_t NextChildLevel() const;

private:
    int32_t ally_count = 0;
    int32_t child_count = 0;
};

}  // namespace pelagic
