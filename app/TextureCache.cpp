/*
 * Turns pixel data held in memory into OpenGL textures on first request and hands back the same id
 * afterwards, keyed by the source object's address. Both Get overloads share one map and take the
 * same path: look up, flip the rows, upload, remember. Pixels changed after the first request are
 * therefore not picked up. Construction, first requests and destruction all need a current GL
 * context.
 */
#include "app/TextureCache.h"

#include <algorithm>
#include <vector>

#include "app/Font.h"
#include "engine/ui/Texture.h"

namespace pelagic_app {
namespace {
// The caller owns the returned id, and the new texture stays bound to GL_TEXTURE_2D.
GLuint Upload(int width, int height, GLenum format, const uint8_t* bottom_up_rows) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are packed without padding. GL's default alignment of 4 would read a 5-pixel RGB row of
    // 15 bytes as 16 and shear the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint internal = format == GL_RED ? GL_R8 : (format == GL_RGB ? GL_RGB8 : GL_RGBA8);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE,
                 bottom_up_rows);
    // Only level 0 exists, and GL's default minifying filter expects mipmaps, which would leave
    // the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// Needs at least width * height * channels bytes in `rows`. With a height of 3, row 0 lands in row
// 2 and row 1 stays put.
std::vector<uint8_t> FlipRows(const std::vector<uint8_t>& rows, int width, int height,
                              int channels) {
    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
    std::vector<uint8_t> out(rows.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(y)),
                    stride,
                    out.begin() +
                        static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(height - 1 - y)));
    }
    return out;
}
}  // namespace

TextureCache::TextureCache() {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = Upload(1, 1, GL_RGBA, white);
}

TextureCache::~TextureCache() {
    // The map can hold the white id, even several times, so it is skipped here and deleted once
    // below.
    for (const auto& [key, id] : textures_) {
        if (id != white_)
            glDeleteTextures(1, &id);
    }
    glDeleteTextures(1, &white_);
}

GLuint TextureCache::Get(const engine::Texture* texture) {
    if (texture == nullptr)
        return white_;
    if (auto it = textures_.find(texture); it != textures_.end())
        return it->second;
    const auto& pixels = texture->pixels();
    const int channels = texture->channels();
    GLuint id = white_;
    // Whatever fails this test keeps the white id, which is stored too, so later requests end at
    // the lookup.
    if (!pixels.empty() && texture->width() > 0 && texture->height() > 0 &&
        (channels == 3 || channels == 4)) {
        auto flipped = FlipRows(pixels, texture->width(), texture->height(), channels);
        id = Upload(texture->width(), texture->height(), channels == 3 ? GL_RGB : GL_RGBA,
                    flipped.data());
    }
    textures_.emplace(texture, id);
    return id;
}

GLuint TextureCache::Get(const Font& font) {
    if (auto it = textures_.find(&font); it != textures_.end())
        return it->second;
    auto flipped = FlipRows(font.atlas(), font.atlasWidth(), font.atlasHeight(), 1);
    GLuint id = Upload(font.atlasWidth(), font.atlasHeight(), GL_RED, flipped.data());
    textures_.emplace(&font, id);
    return id;
}

}  // namespace pelagic_app
