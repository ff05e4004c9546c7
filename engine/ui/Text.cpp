/*
 * Reflects a label's fields and splits its string into lines.
 */
#include "engine/ui/Text.h"

namespace engine {

PEL_REGISTER_COMPONENT(Text)

void Text::Reflect(TypeBuilder<Text>& r) {
    r.Base<Graphic>();
    PEL_FIELD(r, text);
    PEL_FIELD(r, fontSize).AtLeast(1);
    PEL_FIELD(r, fontStyle);
    PEL_FIELD(r, alignment);
    PEL_FIELD(r, lineSpacing);
    PEL_FIELD(r, horizontalOverflow);
    PEL_FIELD(r, verticalOverflow);
}

// The views point into `text`, so they are invalid once it changes or the component is destroyed.
std::vector<std::string_view> Text::lines() const {
    std::vector<std::string_view> out;
    std::string_view rest = text;
    while (true) {
        const size_t nl = rest.find('\n');
        // When nl is npos, substr takes all that remains. An empty text therefore gives one empty
        // line, and a trailing newline adds one.
        out.push_back(rest.substr(0, nl));
        if (nl == std::string_view::npos)
            break;
        rest.remove_prefix(nl + 1);
    }
    return out;
}

}  // namespace engine
