// Text standing in the world (damage numbers, gold gains above the whale). It lies in its
// object's x-y plane and reads left to right along +x when seen looking along the object's
// forward, so a text turned to face away from the camera reads correctly.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Text.h"  // TextAnchor

namespace engine {

class TextMesh final : public Component {
    PEL_COMPONENT(TextMesh)
public:
    std::string text;         // set by the game; "\n" starts a new line
    Color color{1, 1, 1, 1};  // alpha fades it out
    // A line is characterSize * fontSize / 10 world units tall.
    float characterSize{1};
    int fontSize{10};
    TextAnchor anchor{TextAnchor::MiddleCenter};  // the point of the block at the position
    // Higher draws later, over other see-through things at a similar distance.
    int sortingOrder{};

    // Line height in world units, before the transform's scale.
    float lineHeight() const { return characterSize * static_cast<float>(fontSize) * 0.1f; }

    // Texts enabled on active objects, in the order they went live.
    static const std::vector<TextMesh*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
