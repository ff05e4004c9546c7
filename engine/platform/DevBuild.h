// The development-build flag: switches developer aids and diagnostic log lines on. On by default
// in Debug builds; the client's command-line switch and tests set it.
#pragma once

#include <atomic>

namespace engine {

class DevBuild {
public:
    static bool IsDevelopment() { return development_.load(std::memory_order_relaxed); }
    static void SetDevelopment(bool on) { development_.store(on, std::memory_order_relaxed); }

private:
#ifdef PELAGIC_DEBUG_BUILD
    static constexpr bool kDefault = true;
#else
    static constexpr bool kDefault = false;
#endif
    static inline std::atomic<bool> development_{kDefault};
};

}  // namespace engine
