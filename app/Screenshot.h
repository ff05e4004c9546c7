// Reading a rendered picture back and writing it as a PNG.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Result.h"

namespace pelagic_app {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top-down, 4 bytes a pixel

    // The pixel `x` from the left, `y` from the top.
    const uint8_t* At(int x, int y) const {
        return rgba.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};

class Screenshot {
public:
    // The colour attachment of `framebuffer`, `width` x `height` pixels.
    static Picture Capture(GLuint framebuffer, int width, int height);
    static engine::Result<void> WritePng(const std::string& path, const Picture& picture);
};

}  // namespace pelagic_app
