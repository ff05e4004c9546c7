// Pools of equal-sized memory slots for things made and dropped often (components, routine
// frames): allocation is a pop, and things of one size sit close together in memory.
#pragma once

#include <cstddef>

namespace engine {

void* PoolAllocate(size_t size);
void PoolFree(void* p, size_t size);

}  // namespace engine
