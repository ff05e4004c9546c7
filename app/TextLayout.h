// Where the lines of a UI text go inside its rectangle: wrapped, truncated and aligned exactly as
// the client draws them. The renderer draws from it; the HUD layout checks measure with it.
#pragma once

#include <string>
#include <vector>

#include "app/Font.h"
#include "engine/ui/Rect.h"

namespace engine {
class Text;
}

namespace pelagic_app {

struct TextLine {
    std::string text;
    float x = 0;         // the pen's start, canvas units in the element's own space
    float baseline = 0;  // likewise
    float width = 0;     // canvas units
};

struct TextBlock {
    std::vector<TextLine> lines;
    float size = 0;  // the line height, canvas units
    // The ink's bounds in the element's own space (empty when nothing is drawn).
    engine::Rect Bounds(const Font& font) const;
};

// The font the text is drawn in, of the two the client has.
const Font& FontOf(const engine::Text& text, const Font& regular, const Font& bold);

// The lines of `text` laid out in its element's rectangle `rect` (canvas units, origin at the
// pivot). Nothing when the text draws nothing (empty, transparent, no size).
TextBlock LayOutText(const Font& font, const engine::Text& text, const engine::Rect& rect);

}  // namespace pelagic_app
