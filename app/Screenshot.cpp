// The one file that defines stb_image_write's functions.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "app/Screenshot.h"

#include <stb/stb_image_write.h>

#include <algorithm>

namespace pelagic_app {

// Reads the pixels into a scratch buffer, then copies them row by row in reverse, because OpenGL
// returns the bottom row first. Neither size may be negative, since the casts to size_t would make
// it huge. The read framebuffer binding and the pack alignment stay changed afterwards.
Picture Screenshot::Capture(GLuint framebuffer, int width, int height) {
    Picture p;
    p.width = width;
    p.height = height;
    std::vector<uint8_t> bottom_up(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    p.rgba.resize(bottom_up.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    // With a height of 3, output row 0 comes from row 2, row 1 from itself and row 2 from row 0.
    for (int y = 0; y < height; ++y) {
        std::copy_n(bottom_up.begin() +
                        static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(height - 1 - y)),
                    stride,
                    p.rgba.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(y)));
    }
    return p;
}

engine::Result<void> Screenshot::WritePng(const std::string& path, const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0)
        return engine::Error{"nothing to write to " + path};
    // The last argument is the row stride in bytes, so rgba must hold width * height * 4 bytes
    // without padding. The call returns 0 on failure.
    if (!stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4)) {
        return engine::Error{path + ": cannot write the PNG"};
    }
    return engine::Ok();
}

}  // namespace pelagic_app
