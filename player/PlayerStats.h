// The whale's four vital values, each a current value between 0 and a maximum. Every rule that
// drains, refills or spends one goes through here: values are clamped where they are written and
// every write is announced, also one that changes nothing.
#pragma once

#include <cstdint>
#include <map>

#include "core/StatType.h"
#include "engine/scene/Event.h"

namespace pelagic {

class PlayerStats {
public:
    // Raised after every write of a current value, with the stat and its new current value.
    engine::Event<PlayerStats, StatType, int32_t> OnValueChanged;

    std::map<StatType, int32_t> current_values;
    std::map<StatType, int32_t> max_values;

    // Maxima of health, energy, hunger and water; every stat starts full.
    PlayerStats(int32_t max_hp, int32_t max_en, int32_t max_hunger, int32_t max_water);
    // Each entry sets both the current value and the maximum of its stat; stats not given are
    // absent.
    explicit PlayerStats(const std::map<StatType, int32_t>& values);

    // Reading gives the current value; writing is SetCurrentValue.
    class StatRef {
    public:
        operator int32_t() const { return stats_.GetCurrentValue(type_); }
        StatRef& operator=(int32_t value) {
            stats_.SetCurrentValue(type_, value);
            return *this;
        }
        StatRef& operator=(const StatRef& other) { return *this = static_cast<int32_t>(other); }

    private:
        friend class PlayerStats;
        StatRef(PlayerStats& stats, StatType type) : stats_(stats), type_(type) {}
        PlayerStats& stats_;
        StatType type_;
    };
    StatRef operator[](StatType type) { return StatRef(*this, type); }
    int32_t operator[](StatType type) const { return GetCurrentValue(type); }

    // A stat the instance has no entry for (possible only with the map constructor) reads as 0,
    // and writes to it are ignored without a callback.
    int32_t GetCurrentValue(StatType type) const;
    int32_t GetMaxValue(StatType type) const;

    void SetCurrentValue(StatType type, int32_t value);
    // Changes only the maximum: the current value stays, even above it, until the next write.
    void SetMaxValue(StatType type, int32_t value);
    // `value` may be negative.
    void AddValue(StatType type, int32_t value);
    void Incriment(StatType type);
    // Does nothing to the value while the player is in a dialog, but still announces it.
    void Decriment(StatType type);

private:
    // Stores clamp(value) and announces it; the sum is formed wide so that no addition of two
    // int32 amounts can overflow before the clamp.
    void Write(StatType type, int64_t value);
};

// Whether the player is talking to someone: the dialog presenter's flag, reached through the
// game scene controller. False when there is no controller or no presenter.
bool PlayerInDialog();

}  // namespace pelagic
