// Draws the UI over the world: every visible Image, RawImage and Text under the live root
// canvases, in the UI's draw order (engine/ui's layout), in screen pixels.
#pragma once

#include <memory>

#include "app/QuadBatch.h"

namespace engine {
class Image;
class RawImage;
class Text;
struct UiElement;
}  // namespace engine

namespace pelagic_app {

class Font;
class TextureCache;

class UiRenderer {
public:
    UiRenderer(QuadBatch& batch, TextureCache& textures, const Font& regular, const Font& bold)
        : batch_(batch), textures_(textures), regular_(regular), bold_(bold) {}

    // Into the bound framebuffer of `width` x `height` pixels.
    void Draw(int width, int height);
    int drawCalls() const { return batch_.drawCalls(); }

private:
    void DrawImage(const engine::UiElement& e, const engine::Image& image);
    void DrawRawImage(const engine::UiElement& e, const engine::RawImage& image);
    void DrawText(const engine::UiElement& e, const engine::Text& text);

    QuadBatch& batch_;
    TextureCache& textures_;
    const Font& regular_;
    const Font& bold_;
};

}  // namespace pelagic_app
