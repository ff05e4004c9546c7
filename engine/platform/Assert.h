// Engine invariants: checked in every build we ship and test (Release keeps assertions).
#pragma once

namespace engine {
[[noreturn]] void AssertFailed(const char* expr, const char* why, const char* file, int line);
}

#ifndef PELAGIC_NO_ASSERT
#define PEL_ASSERT(cond, why)                                       \
    do {                                                            \
        if (!(cond))                                                \
            ::engine::AssertFailed(#cond, why, __FILE__, __LINE__); \
    } while (0)
#else
#define PEL_ASSERT(cond, why) \
    do {                      \
    } while (0)
#endif
