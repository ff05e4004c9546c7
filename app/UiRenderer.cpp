/*
 * Turns the laid-out UI elements into textured quads and triangles for the shared batch, all
 * between one Begin and one End. Images and raw images build a Frame from the element's screen
 * corners and then pick points on its unit square, which yields position and texture coordinates
 * together. Text goes another way: its lines become glyph quads in the element's own space, and
 * each corner is then transformed to the screen. Textures come from the cache, so an element's
 * first draw may also upload its picture.
 */
#include "app/UiRenderer.h"

#include <glm/ext/matrix_clip_space.hpp>

#include <algorithm>
#include <cmath>

#include "app/Font.h"
#include "app/TextLayout.h"
#include "app/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiLayout.h"

namespace pelagic_app {

using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265358979f;

// Maps the element's unit square (0..1 across, 0..1 up) to the screen and to texture space.
struct Frame {
    // `across` and `up` are whole edge vectors, not unit ones, so the element's size and rotation
    // are carried in them.
    Vector2 origin, across, up;            // screen pixels
    float s0 = 0, t0 = 0, s1 = 1, t1 = 1;  // texture coordinates of the square's corners
    engine::Color color;

    // Position and texture coordinates are interpolated by the same u and v, so cutting a shape
    // smaller crops the picture instead of squeezing it. With s0 = 0.25 and s1 = 0.75, u = 0.5
    // gives s = 0.5.
    QuadVertex At(float u, float v) const {
        const Vector2 p = origin + across * u + up * v;
        return {p.x,     p.y,     0,      s0 + (s1 - s0) * u, t0 + (t1 - t0) * v, color.r,
                color.g, color.b, color.a};
    }
};

// Three corners define the frame; the top-right one is taken to be origin + across + up.
Frame MakeFrame(const engine::UiElement& e, const engine::Color& color) {
    const auto c = e.ScreenCorners();  // bottom-left, top-left, top-right, bottom-right
    Frame f;
    f.origin = c[0];
    f.across = c[3] - c[0];
    f.up = c[1] - c[0];
    f.color = color;
    return f;
}

void SpriteCoordinates(const engine::Sprite* sprite, Frame& f) {
    if (sprite == nullptr || sprite->texture() == nullptr)
        return;
    const float w = static_cast<float>(std::max(1, sprite->texture()->width()));
    const float h = static_cast<float>(std::max(1, sprite->texture()->height()));
    const engine::Rect& r = sprite->rect();
    f.s0 = r.x / w;
    f.t0 = r.y / h;
    f.s1 = (r.x + r.width) / w;
    f.t1 = (r.y + r.height) / h;
}

// The point where a ray from the square's centre at `angle` leaves the square.
Vector2 Rim(float angle) {
    const float dx = std::cos(angle), dy = std::sin(angle);
    // Dividing by the larger component puts that coordinate exactly on an edge: angle 0 gives (1,
    // 0.5), and pi/4 gives the corner (1, 1). The larger one is at least about 0.707, so the
    // divisor is never zero.
    const float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
    return {0.5f + dx * t, 0.5f + dy * t};
}

}  // namespace

void UiRenderer::Draw(int width, int height) {
    // One unit is one pixel, with the origin at the bottom left and y pointing up.
    batch_.Begin(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height)));
    engine::UiLayout::Walk([&](const engine::UiElement& e) {
        for (const auto& c : e.object->components()) {
            if (!c->enabled() || c->isDestroying())
                continue;
            if (const auto* image = dynamic_cast<const engine::Image*>(c.get())) {
                DrawImage(e, *image);
            } else if (const auto* raw = dynamic_cast<const engine::RawImage*>(c.get())) {
                DrawRawImage(e, *raw);
            } else if (const auto* text = dynamic_cast<const engine::Text*>(c.get())) {
                DrawText(e, *text);
            }
        }
    });
    batch_.End();
}

void UiRenderer::DrawImage(const engine::UiElement& e, const engine::Image& image) {
    if (image.color.a <= 0.0f)
        return;
    // Without a sprite the cache returns its white texture, so the element becomes a plain
    // rectangle in the image's colour.
    const engine::Sprite* sprite = image.activeSprite();
    Frame f = MakeFrame(e, image.color);
    SpriteCoordinates(sprite, f);
    const GLuint texture = textures_.Get(sprite != nullptr ? sprite->texture() : nullptr);
    if (image.imageType == engine::ImageType::Simple) {
        batch_.AddQuad(texture, false, {f.At(0, 0), f.At(1, 0), f.At(1, 1), f.At(0, 1)});
        return;
    }
    const float fill = image.fill();
    // This also keeps the radial case from dividing by a zero sweep.
    if (fill <= 0.0f)
        return;
    switch (image.fillMethod) {
        case engine::FillMethod::Horizontal: {
            // Origin 1 fills from the right, any other value from the left: a fill of 0.3 covers u
            // from 0.7 to 1, or from 0 to 0.3.
            const float u0 = image.fillOrigin == 1 ? 1 - fill : 0, u1 = u0 + fill;
            batch_.AddQuad(texture, false, {f.At(u0, 0), f.At(u1, 0), f.At(u1, 1), f.At(u0, 1)});
            break;
        }
        case engine::FillMethod::Vertical: {
            // The same upright: origin 1 fills from the top, any other value from the bottom.
            const float v0 = image.fillOrigin == 1 ? 1 - fill : 0, v1 = v0 + fill;
            batch_.AddQuad(texture, false, {f.At(0, v0), f.At(1, v0), f.At(1, v1), f.At(0, v1)});
            break;
        }
        // Origins 0, 1, 2 and 3 start at the bottom, right, top and left. The double modulo wraps
        // other values, negative ones included, so -1 counts as 3.
        case engine::FillMethod::Radial360: {
            // A pie from the origin edge's middle, around the centre; corners are added as
            // points of their own so the straight edges stay exact.
            const float start =
                (-0.5f + 0.5f * static_cast<float>(((image.fillOrigin % 4) + 4) % 4)) * kPi;
            // Angles grow counterclockwise, so a clockwise fill has a negative sweep. A clockwise
            // quarter from the bottom starts at -0.5 pi and ends at -pi, the left edge's middle.
            const float sweep = (image.fillClockwise ? -1.0f : 1.0f) * fill * 2 * kPi;
            std::vector<float> angles{start};
            for (int k = -8; k < 8; ++k) {  // corners from -3.75 pi to 3.75 pi
                const float corner = (0.25f + 0.5f * static_cast<float>(k)) * kPi;
                // The corner's place as a fraction of the sweep; dividing by the signed sweep
                // makes one test serve both directions. In that clockwise quarter, the corner at
                // -0.75 pi gives 0.5 and is kept.
                const float along = (corner - start) / sweep;
                if (along > 0 && along < 1)
                    angles.push_back(corner);
            }
            angles.push_back(start + sweep);
            // Sorted by the same fraction, since plain angle order would run backwards for a
            // clockwise fill.
            std::sort(angles.begin(), angles.end(),
                      [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
            std::vector<QuadVertex> tris;
            const QuadVertex centre = f.At(0.5f, 0.5f);
            // Each neighbouring pair of angles makes one triangle with the centre: two for the
            // quarter above, five for a full turn with its four corners.
            for (size_t i = 0; i + 1 < angles.size(); ++i) {
                const Vector2 a = Rim(angles[i]), b = Rim(angles[i + 1]);
                tris.push_back(centre);
                tris.push_back(f.At(a.x, a.y));
                tris.push_back(f.At(b.x, b.y));
            }
            batch_.Add(texture, false, tris.data(), tris.size());
            break;
        }
    }
}

// `uvRect` is already in texture coordinates, so nothing is divided by the texture's size. Parts
// beyond 0..1 repeat the edge pixels, because the cache uploads with clamping.
void UiRenderer::DrawRawImage(const engine::UiElement& e, const engine::RawImage& image) {
    if (image.color.a <= 0.0f)
        return;
    Frame f = MakeFrame(e, image.color);
    f.s0 = image.uvRect.x;
    f.t0 = image.uvRect.y;
    f.s1 = image.uvRect.x + image.uvRect.width;
    f.t1 = image.uvRect.y + image.uvRect.height;
    batch_.AddQuad(textures_.Get(image.texture.get()), false,
                   {f.At(0, 0), f.At(1, 0), f.At(1, 1), f.At(0, 1)});
}

void UiRenderer::DrawText(const engine::UiElement& e, const engine::Text& text) {
    // Layout, glyph quads and atlas must all use this one font, or the coordinates would point at
    // the wrong glyphs.
    const Font& font = FontOf(text, regular_, bold_);
    const TextBlock block = LayOutText(font, text, e.rect);
    // Leaving here also avoids uploading an atlas for text that shows nothing.
    if (block.lines.empty())
        return;
    const bool italic = text.fontStyle == engine::FontStyle::Italic ||
                        text.fontStyle == engine::FontStyle::BoldAndItalic;
    std::vector<GlyphQuad> quads;
    for (const TextLine& line : block.lines)
        font.AppendLine(line.text, line.x, line.baseline, block.size, italic ? 0.2f : 0.0f, quads);
    const GLuint atlas = textures_.Get(font);
    const engine::Color c = text.color;
    for (const GlyphQuad& q : quads) {
        auto corner = [&](float x, float y, float s, float t) {
            // The slant is added to the top corners before this transform, so it turns with a
            // rotated element.
            const Vector2 p = e.toScreen.Apply({x, y});
            return QuadVertex{p.x, p.y, 0, s, t, c.r, c.g, c.b, c.a};
        };
        batch_.AddQuad(
            atlas, true,
            {corner(q.x0, q.y0, q.s0, q.t0), corner(q.x1, q.y0, q.s1, q.t0),
             corner(q.x1 + q.skew, q.y1, q.s1, q.t1), corner(q.x0 + q.skew, q.y1, q.s0, q.t1)});
    }
}

}  // namespace pelagic_app
