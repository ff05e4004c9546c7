// A TrueType font baked once into a grey atlas (stb_truetype), and the text layout the UI and
// the world texts share. Layout works in "line units": one line, from baseline to baseline at
// line spacing 1, is 1 tall; callers scale to canvas units, pixels or world units. y grows up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Result.h"

namespace pelagic_app {

struct GlyphQuad {
    float x0, y0, x1, y1;  // line units, y up; (x0, y0) the bottom-left corner
    float s0, t0, s1, t1;  // atlas coordinates 0..1 of the bottom-left and top-right corners
    float skew = 0;        // how far right the top edge sits from the bottom edge (italics)
};

class Font {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Bakes the glyphs the game's texts use (Latin, Latin-1, Cyrillic, a few signs).
    static engine::Result<std::unique_ptr<Font>> Load(const std::string& path);
    ~Font();

    // Above the baseline and below it (positive), in line units.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }

    // Width of one line (no "\n" handling), line units.
    float Measure(std::string_view utf8) const;
    // Splits at "\n", then breaks lines longer than `max_width` line units at spaces (a single
    // word longer than a line is broken between letters). `max_width` <= 0 does not wrap.
    std::vector<std::string> Wrap(std::string_view utf8, float max_width) const;
    // Quads for one line whose pen starts at (x, baseline), every length multiplied by `size`
    // (the line height wanted). `slant` shears glyph tops right by that share of their height.
    void AppendLine(std::string_view utf8, float x, float baseline, float size, float slant,
                    std::vector<GlyphQuad>& out) const;

    // The atlas: one byte of coverage a pixel, rows top-down (quads count t from the bottom).
    const std::vector<uint8_t>& atlas() const { return atlas_; }
    int atlasWidth() const { return kAtlasSize; }
    int atlasHeight() const { return kAtlasSize; }

private:
    static constexpr int kAtlasSize = 1024;
    struct Glyph;
    Font() = default;
    const Glyph* Find(uint32_t codepoint) const;

    std::vector<uint8_t> atlas_;
    std::vector<Glyph> glyphs_;  // sorted by code point
    float ascent_ = 0.8f;
    float descent_ = 0.2f;
};

// Code points of UTF-8 text; malformed bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(uint32_t codepoint);

}  // namespace pelagic_app
