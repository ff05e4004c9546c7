// A string drawn in the element's rectangle: HUD labels, popups, dialog lines. "\n" starts a new
// line; lines longer than the rectangle wrap unless horizontalOverflow is Overflow. Text does not
// catch the pointer unless raycastTarget is set, so labels on buttons let presses through.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Reflection.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
PEL_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
         LowerLeft, LowerCenter, LowerRight)

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
PEL_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic)

enum class HorizontalWrapMode { Wrap, Overflow };
PEL_ENUM(HorizontalWrapMode, Wrap, Overflow)

enum class VerticalWrapMode { Truncate, Overflow };
PEL_ENUM(VerticalWrapMode, Truncate, Overflow)

class Text final : public Graphic {
    PEL_COMPONENT(Text)
public:
    std::string text;
    int fontSize = 14;  // canvas units from one line to the next at lineSpacing 1
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;  // multiple of fontSize between lines
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    Text() { raycastTarget = false; }

    // `text` split at "\n" (no wrapping: that needs the font).
    std::vector<std::string_view> lines() const;
};

}  // namespace engine
