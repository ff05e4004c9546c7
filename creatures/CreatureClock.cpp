#include "creatures/CreatureClock.h"

#include <algorithm>

#include "creatures/NPCBehaviour.h"
#include "engine/time/Time.h"

namespace pelagic {

namespace {

// A wait is due up to a microsecond early rather than a frame late, as every routine's is: frame
// times arrive as floats, so fifty frames of 0.02 s fall a few nanoseconds short of a second.
constexpr double kTimeSlack = 1e-6;
// A timer keeps the low 31 bits of its creature's generation.
constexpr uint32_t kGenMask = 0x7fffffffu;

}  // namespace

bool CreatureClock::Later(const Timer& a, const Timer& b) {
    return a.wake_at != b.wake_at ? a.wake_at > b.wake_at : a.seq > b.seq;
}

void CreatureClock::Start(NPCBehaviour* npc, Kind kind, float seconds, uint32_t gen, uint64_t seq) {
    Timer t;
    t.wake_at = engine::Time::timeAsDouble + seconds;
    t.seq = seq;
    t.npc = engine::Handle<NPCBehaviour>(npc);
    t.set_frame = static_cast<uint32_t>(engine::Time::frameCount);
    t.gen = gen & kGenMask;
    t.range_check = kind == Kind::RangeCheck ? 1 : 0;
    // Only in wake-up order may a check join the queue (the game clock could be set back).
    if (kind == Kind::RangeCheck && (checks_.empty() || checks_.back().wake_at <= t.wake_at)) {
        checks_.push_back(t);
        return;
    }
    queue_.push_back(t);
    std::push_heap(queue_.begin(), queue_.end(), &CreatureClock::Later);
}

void CreatureClock::ResumeDue() {
    const double now = engine::Time::timeAsDouble + kTimeSlack;
    const uint32_t frame = static_cast<uint32_t>(engine::Time::frameCount);
    due_.clear();
    std::vector<Timer> later;  // due by time but set this very frame: next frame at the soonest
    while (!queue_.empty() && queue_.front().wake_at <= now) {
        std::pop_heap(queue_.begin(), queue_.end(), &CreatureClock::Later);
        Timer t = std::move(queue_.back());
        queue_.pop_back();
        if (t.set_frame == frame)
            later.push_back(std::move(t));
        else
            due_.push_back(std::move(t));
    }
    for (Timer& t : later) {
        queue_.push_back(std::move(t));
        std::push_heap(queue_.begin(), queue_.end(), &CreatureClock::Later);
    }
    // Every check behind one set this very frame was set this frame too.
    while (!checks_.empty() && checks_.front().wake_at <= now &&
           checks_.front().set_frame != frame) {
        due_.push_back(checks_.front());
        checks_.pop_front();
    }
    std::sort(due_.begin(), due_.end(),
              [](const Timer& a, const Timer& b) { return a.seq < b.seq; });
    // Firing may set new timers (into the queue, not due before the next frame) and stop others
    // (their generation moves on, so they are skipped here).
    for (size_t i = 0; i < due_.size(); ++i) {
        const Timer t = due_[i];
        NPCBehaviour* npc = t.npc.get();
        if (npc == nullptr)
            continue;
        const Kind kind = t.kind();
        if ((npc->ClockGeneration(kind) & kGenMask) != t.gen)
            continue;  // stopped since it was set
        const float again = npc->OnClock(kind);
        if (again >= 0.0f && npc == t.npc.get() && (npc->ClockGeneration(kind) & kGenMask) == t.gen)
            Start(npc, kind, again, t.gen, t.seq);
    }
    due_.clear();
    GiveBackRoom();
}

void CreatureClock::GiveBackRoom() {
    // A crowd raised at once brings its timers due in one frame, and stopped timers wait in the
    // heap until their time: room that a steady sea never needs again.
    if (due_.capacity() > kRoomKept)
        std::vector<Timer>().swap(due_);
    if (queue_.capacity() > kRoomKept && queue_.size() < queue_.capacity() / 3) {
        // Copied in place order, so the heap pops just as it would have.
        std::vector<Timer> fitted;
        fitted.reserve(queue_.size() + queue_.size() / 2);
        fitted.assign(queue_.begin(), queue_.end());
        queue_.swap(fitted);
    }
}

void CreatureClock::HandBack() {
    std::vector<Timer> waiting;
    waiting.swap(queue_);
    waiting.insert(waiting.end(), checks_.begin(), checks_.end());
    checks_.clear();
    std::sort(waiting.begin(), waiting.end(),
              [](const Timer& a, const Timer& b) { return a.seq < b.seq; });
    const double now = engine::Time::timeAsDouble;
    for (const Timer& t : waiting) {
        NPCBehaviour* npc = t.npc.get();
        if (npc != nullptr && (npc->ClockGeneration(t.kind()) & kGenMask) == t.gen)
            npc->TakeBackTimer(t.kind(), static_cast<float>(t.wake_at - now));
    }
}

}  // namespace pelagic
