// OpenGL textures for the engine's textures and the font atlases, made on first use and kept
// while the renderer lives (engine textures live for the whole run).
#pragma once

#include <epoxy/gl.h>

#include <unordered_map>

namespace engine {
class Texture;
}

namespace pelagic_app {

class Font;

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Rows are flipped on upload, so t = 0 is the picture's bottom edge, as sprite rectangles
    // count. A texture without pixels draws white.
    GLuint Get(const engine::Texture* texture);
    GLuint Get(const Font& font);
    // One white pixel, for untextured quads.
    GLuint white() const { return white_; }

private:
    std::unordered_map<const void*, GLuint> textures_;
    GLuint white_ = 0;
};

}  // namespace pelagic_app
