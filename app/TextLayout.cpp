/*
 * Places the lines of a UI text inside a rectangle whose y axis points up. LayOutText wraps the
 * string, drops lines that do not fit, then aligns the block vertically and each line
 * horizontally; Bounds later measures the result. Font metrics are in units of the font size and
 * are scaled by it here, so the font from FontOf should be the same one for layout and for Bounds.
 */
#include "app/TextLayout.h"

#include <algorithm>

#include "engine/ui/Text.h"

namespace pelagic_app {

// Heights come from the font's ascent and descent, not from the glyphs present, so a line without
// descenders still reserves their room. The box starts from the first line rather than from zero,
// otherwise it would stretch to the origin.
engine::Rect TextBlock::Bounds(const Font& font) const {
    if (lines.empty())
        return {};
    float x0 = lines[0].x, x1 = lines[0].x + lines[0].width;
    float y0 = lines[0].baseline - font.descent() * size;
    float y1 = lines[0].baseline + font.ascent() * size;
    for (const TextLine& l : lines) {
        x0 = std::min(x0, l.x);
        x1 = std::max(x1, l.x + l.width);
        y0 = std::min(y0, l.baseline - font.descent() * size);
        y1 = std::max(y1, l.baseline + font.ascent() * size);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

const Font& FontOf(const engine::Text& text, const Font& regular, const Font& bold) {
    const bool is_bold = text.fontStyle == engine::FontStyle::Bold ||
                         text.fontStyle == engine::FontStyle::BoldAndItalic;
    return is_bold ? bold : regular;
}

TextBlock LayOutText(const Font& font, const engine::Text& text, const engine::Rect& r) {
    TextBlock block;
    // Leaving early on a zero size also protects the division by size below.
    if (text.text.empty() || text.color.a <= 0.0f || text.fontSize <= 0)
        return block;
    const float size = static_cast<float>(text.fontSize);
    block.size = size;
    const bool wrap = text.horizontalOverflow == engine::HorizontalWrapMode::Wrap;
    // Wrap measures in font sizes: a 200-unit rectangle at size 20 passes 10. Without wrapping it
    // is given 0.
    std::vector<std::string> lines = font.Wrap(text.text, wrap ? r.width / size : 0.0f);
    const float advance = size * text.lineSpacing;
    const float glyph_height = (font.ascent() + font.descent()) * size;
    if (text.verticalOverflow == engine::VerticalWrapMode::Truncate) {
        size_t fit = 0;
        // Only whole lines are kept, with half a unit of slack for rounding. With an advance of 20
        // and a glyph height of 22, a height of 62 holds three lines, ending at 22, 42 and 62.
        while (fit < lines.size() &&
               static_cast<float>(fit) * advance + glyph_height <= r.height + 0.5f) {
            ++fit;
        }
        lines.resize(fit);
    }
    if (lines.empty())
        return block;
    // The last line adds its glyph height, not an advance, so line spacing does not shift a single
    // line. The empty check above keeps size() - 1 from wrapping around.
    const float height = static_cast<float>(lines.size() - 1) * advance + glyph_height;
    const int a = static_cast<int>(text.alignment);
    // Relies on the alignment values running row by row, three to a row: 5 gives column 2, row 1,
    // the middle right.
    const int column = a % 3, row = a / 3;  // 0 upper/left .. 2 lower/right
    // The top edge of the whole block. In a rectangle from -50 to 50, a centred block 40 high
    // starts at 20, and a lower one at -10.
    float top = r.y + r.height;
    if (row == 1)
        top = r.y + r.height * 0.5f + height * 0.5f;
    if (row == 2)
        top = r.y + height;
    for (size_t i = 0; i < lines.size(); ++i) {
        TextLine line;
        line.width = font.Measure(lines[i]) * size;
        line.x = r.x;
        if (column == 1)
            line.x = r.x + (r.width - line.width) * 0.5f;
        if (column == 2)
            line.x = r.x + r.width - line.width;
        // The baseline sits one ascent under the line's top, and each further line goes down by
        // one advance.
        line.baseline = top - font.ascent() * size - static_cast<float>(i) * advance;
        // The string is moved out, so it has to be measured before this point.
        line.text = std::move(lines[i]);
        block.lines.push_back(std::move(line));
    }
    return block;
}

}  // namespace pelagic_app
