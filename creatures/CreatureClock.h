// The timers of the population's creatures, kept in one list instead of a waiting routine per
// timer: a creature's idle/walk period and its 0.6 s check on the chased whale. The population
// controller resumes the list once a frame, where the routine phase of the frame runs, and a due
// timer fires exactly when the routine it stands for would have: not in the frame it was set,
// once game time reaches its wake-up time, timers due together in the order they were set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/scene/Handle.h"

namespace pelagic {

class NPCBehaviour;

class CreatureClock {
public:
    enum class Kind : uint8_t { StateTimer, RangeCheck };

    // The place in firing order of a timer set now; a timer that is set again after firing
    // (the range check) keeps its place.
    uint64_t Reserve() { return next_seq_++; }
    // Fires `kind` on `npc` `seconds` of game time from now, unless the creature's generation
    // of that kind has moved on from `gen` by then (the timer was stopped).
    void Start(NPCBehaviour* npc, Kind kind, float seconds, uint32_t gen, uint64_t seq);
    // Fires every due timer, in the order they were set.
    void ResumeDue();
    // Empties the clock, giving each timer still waiting back to its creature, in the order they
    // were set (the clock stops running).
    void HandBack();
    size_t pending() const { return queue_.size() + checks_.size(); }

private:
    // 32 bytes: two wait in the clock for every creature.
    struct Timer {
        double wake_at = 0;
        uint64_t seq = 0;
        engine::Handle<NPCBehaviour> npc;
        uint32_t set_frame = 0;  // low bits of the frame count: only "set this frame" is asked
        uint32_t gen : 31 = 0;
        uint32_t range_check : 1 = 0;
        Kind kind() const { return range_check ? Kind::RangeCheck : Kind::StateTimer; }
    };
    // Earliest wake-up first; the queue is a heap under this order.
    static bool Later(const Timer& a, const Timer& b);
    // Lists hold on to no more than this many timers' room beyond a third of their length.
    static constexpr size_t kRoomKept = 1024;
    void GiveBackRoom();

    std::vector<Timer> queue_;
    // Range checks all wait the same period, so set one after another they come due in the order
    // they were set: a plain queue instead of the heap, for most of the clock's timers.
    std::deque<Timer> checks_;
    std::vector<Timer> due_;
    uint64_t next_seq_ = 0;
};

}  // namespace pelagic
