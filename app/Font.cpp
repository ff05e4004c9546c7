// The one file that defines stb_truetype's functions.
#define STB_TRUETYPE_IMPLEMENTATION
#include "app/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace pelagic_app {

// Held in line units so that AppendLine only has to multiply by the wanted size.
struct Font::Glyph {
    uint32_t codepoint = 0;
    float advance = 0;     // line units
    float x0, y0, x1, y1;  // line units from the pen, y up
    float s0, t0, s1, t1;  // atlas 0..1, t from the bottom row
};

namespace {
// Sets the sharpness of the atlas only: Load divides every measure by the line height in pixels,
// so layout does not depend on it.
constexpr float kBakePixels = 40.0f;  // ascent to descent in atlas pixels
struct Range {
    uint32_t first;
    uint32_t count;
};
// Pairs of first code point and count, not first and last: {32, 95} covers 32 to 126. Load walks
// this table twice, and the index of a range must match its entry in the packed data.
constexpr Range kRanges[] = {{32, 95},    {160, 96},   {0x400, 0x60}, {0x2013, 2}, {0x2018, 8},
                             {0x2022, 1}, {0x2026, 1}, {0x20AC, 1},   {0x2190, 4}, {0xFFFD, 1}};
}  // namespace

// The lead byte carries the length mark and the top bits, and each later byte carries six more.
// For example 0x20AC gives E2 82 AC.
std::string EncodeUtf8(uint32_t cp) {
    std::string ch;
    if (cp < 0x80) {
        ch.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        ch.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        ch.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        ch.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        ch.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        ch.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        ch.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        ch.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        ch.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        ch.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return ch;
}

// The lead byte's high bits give the number of continuation bytes, or -1 for a byte that cannot
// start a character. A bad sequence costs one byte only, so decoding picks up again at the next
// byte and no valid character after it is lost.
std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80           ? 0
                    : (c >> 5) == 0x6  ? 1
                    : (c >> 4) == 0xE  ? 2
                    : (c >> 3) == 0x1E ? 3
                                       : -1;
        // The length check also catches a character cut off at the end of the text, so the loop
        // below never reads past it.
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= text.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask drops the length mark: for C3 A9, extra is 1, C3 & 1F leaves 3, and (3 << 6) |
        // 29 hex gives E9.
        uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Defined here because Glyph is incomplete in the header, and destroying the glyph vector needs
// the full type.
Font::~Font() = default;

engine::Result<std::unique_ptr<Font>> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return engine::Error{path + ": cannot open the font file"};
    // stb keeps pointers into these bytes instead of copying them, so the buffer must outlive
    // every use of info and the packing below.
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return engine::Error{path + ": not a TrueType font"};
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The scale maps ascent to descent onto the bake height, while a line also includes the gap.
    // With ascent 1600, descent -400 and gap 200 the scale is 0.02, a line is 44 pixels and
    // ascent_ becomes 32 / 44, about 0.73.
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    const float line_pixels = static_cast<float>(ascent - descent + gap) * scale;

    // The constructor is private, so make_unique cannot be used.
    std::unique_ptr<Font> font(new Font());
    font->atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    font->ascent_ = static_cast<float>(ascent) * scale / line_pixels;
    font->descent_ = static_cast<float>(-descent) * scale / line_pixels;

    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, font->atlas_.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr))
        return engine::Error{path + ": cannot start the glyph atlas"};
    stbtt_PackSetOversampling(&pack, 2, 2);
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> ranges;
    for (const Range& r : kRanges) {
        packed.emplace_back(r.count);
        stbtt_pack_range pr{};
        pr.font_size = kBakePixels;
        pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        pr.num_chars = static_cast<int>(r.count);
        // This pointer stays good when packed grows, since moving the inner vectors keeps their
        // heap buffers.
        pr.chardata_for_range = packed.back().data();
        ranges.push_back(pr);
    }
    // Glyphs the font lacks are packed empty; a failure here means the atlas is too small.
    const int packed_ok =
        stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    // Ends packing before the result is tested, so stb's working memory is freed on failure too.
    stbtt_PackEnd(&pack);
    if (!packed_ok)
        return engine::Error{path + ": the glyphs do not fit the atlas"};

    for (size_t ri = 0; ri < std::size(kRanges); ++ri) {
        for (uint32_t k = 0; k < kRanges[ri].count; ++k) {
            const uint32_t cp = kRanges[ri].first + k;
            // Glyph index 0 means the font lacks the character; leaving it out lets Find fall back
            // to U+FFFD. The space is kept regardless so that words stay apart.
            if (cp != 32 && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0)
                continue;
            // The pen starts at 0, so after the call px holds the glyph's advance in pixels.
            float px = 0, py = 0;
            stbtt_aligned_quad q;
            stbtt_GetPackedQuad(packed[ri].data(), kAtlasSize, kAtlasSize, static_cast<int>(k), &px,
                                &py, &q, 0);
            Glyph g;
            g.codepoint = cp;
            g.advance = px / line_pixels;
            g.x0 = q.x0 / line_pixels;
            g.x1 = q.x1 / line_pixels;
            // Flipping y swaps top and bottom, so stb's y1 feeds y0. The t values are swapped the
            // same way, which keeps the glyph upright.
            g.y0 = -q.y1 / line_pixels;  // stb's y grows down from the baseline
            g.y1 = -q.y0 / line_pixels;
            g.s0 = q.s0;
            g.s1 = q.s1;
            g.t0 = 1.0f - q.t1;  // atlas t counted from the bottom row up
            g.t1 = 1.0f - q.t0;
            font->glyphs_.push_back(g);
        }
    }
    // Find does a binary search and relies on this order.
    std::sort(font->glyphs_.begin(), font->glyphs_.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    return font;
}

// Falls back to the U+FFFD glyph, and returns null only if the font lacks that as well. The
// recursion goes one level deep at most.
const Font::Glyph* Font::Find(uint32_t codepoint) const {
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                               [](const Glyph& g, uint32_t cp) { return g.codepoint < cp; });
    if (it != glyphs_.end() && it->codepoint == codepoint)
        return &*it;
    if (codepoint != 0xFFFD)
        return Find(0xFFFD);
    return nullptr;
}

// Adds up advances without kerning, exactly as AppendLine moves its pen, so wrapped lines match
// what is drawn.
float Font::Measure(std::string_view utf8) const {
    float width = 0;
    for (uint32_t cp : DecodeUtf8(utf8)) {
        if (const Glyph* g = Find(cp))
            width += g->advance;
    }
    return width;
}

// Every paragraph yields at least one line, so empty text gives one empty line and a trailing "\n"
// adds another.
std::vector<std::string> Font::Wrap(std::string_view utf8, float max_width) const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = utf8.find('\n', start);
        std::string_view para =
            utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (max_width <= 0 || Measure(para) <= max_width) {
            lines.emplace_back(para);
        } else {
            // Greedy: add words while they fit; a word wider than a line is split by letters.
            std::string line;
            size_t i = 0;
            // Runs up to and including para.size(), where the last word is taken; sp + 1 then ends
            // the loop.
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                if (sp == std::string_view::npos)
                    sp = para.size();
                std::string word(para.substr(i, sp - i));
                std::string candidate = line.empty() ? word : line + " " + word;
                if (Measure(candidate) <= max_width) {
                    line = std::move(candidate);
                } else {
                    if (!line.empty())
                        lines.push_back(line);
                    line.clear();
                    // Split an over-long word between letters.
                    std::string piece;
                    // A word that fits a line by itself passes through whole. With glyphs 1 wide
                    // and a limit of 5, "ab cdefghi" gives "ab", then "cdefg", and "hi" stays open
                    // for the next word. Each piece takes at least one character, however narrow
                    // the limit, so the loop always moves on.
                    for (uint32_t cp : DecodeUtf8(word)) {
                        const std::string ch = EncodeUtf8(cp);
                        if (!piece.empty() && Measure(piece + ch) > max_width) {
                            lines.push_back(piece);
                            piece.clear();
                        }
                        piece += ch;
                    }
                    line = std::move(piece);
                }
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

void Font::AppendLine(std::string_view utf8, float x, float baseline, float size, float slant,
                      std::vector<GlyphQuad>& out) const {
    float pen = x;
    for (uint32_t cp : DecodeUtf8(utf8)) {
        const Glyph* g = Find(cp);
        if (g == nullptr)
            continue;
        // A glyph without width adds no quad but still moves the pen.
        if (g->x1 > g->x0) {
            GlyphQuad q;
            // Shear is measured from the baseline, so parts below it lean left. With slant 0.2,
            // size 10, y0 -0.2 and y1 0.7, the bottom edge moves by -0.4 and skew is 1.8, which
            // puts the top edge at +1.4.
            q.x0 = pen + g->x0 * size + slant * g->y0 * size;
            q.x1 = pen + g->x1 * size + slant * g->y0 * size;
            q.skew = slant * (g->y1 - g->y0) * size;
            q.y0 = baseline + g->y0 * size;
            q.y1 = baseline + g->y1 * size;
            q.s0 = g->s0;
            q.t0 = g->t0;
            q.s1 = g->s1;
            q.t1 = g->t1;
            out.push_back(q);
        }
        pen += g->advance * size;
    }
}

}  // namespace pelagic_app
