// What the player hears as a whole: one volume over every source.
#pragma once

namespace engine {

class AudioListener {
public:
    // 0..1 over every source's own volume. The game sets 0 while a full-screen ad shows and 1
    // after; values outside the range are clamped where they are applied.
    static inline float volume = 1.0f;
};

}  // namespace engine
