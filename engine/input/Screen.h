// The size of the game's window in pixels. The client writes it whenever the window changes; the
// headless runner and tests keep the default or set their own. Screen points everywhere in the
// engine (pointer positions, UI rectangles) are pixels from the bottom-left corner, x right and
// y up; the client flips its window system's y before feeding input.
#pragma once

namespace engine {

struct Screen {
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    static inline int width = kDefaultWidth;    // pixels, at least 1 when read by the UI
    static inline int height = kDefaultHeight;  // pixels, at least 1 when read by the UI

    static void Reset() {
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
};

}  // namespace engine
