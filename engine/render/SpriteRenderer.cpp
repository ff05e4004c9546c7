/*
 * Keeps the enabled sprite renderers in one list for Live() and converts a sprite's pixel size to
 * world units. OnEnable appends and OnDisable removes, so switching one off and on moves it to the
 * end.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/scene/Reflection.h"

namespace engine {
namespace {
std::vector<SpriteRenderer*>& LiveList() {
    static std::vector<SpriteRenderer*> live;
    return live;
}
}  // namespace

PEL_REGISTER_COMPONENT(SpriteRenderer)

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& r) {
    PEL_FIELD(r, sprite);
    PEL_FIELD(r, color);
    PEL_FIELD(r, flipX);
    PEL_FIELD(r, flipY);
    PEL_FIELD(r, sortingOrder);
    PEL_FIELD(r, offset);
}

Vector2 SpriteRenderer::size() const {
    if (!sprite)
        return {1, 1};
    const Rect& r = sprite->rect();
    // A 200 by 50 pixel sprite measures 2 by 0.5 units; offset and flips play no part.
    return {r.width / kPixelsPerUnit, r.height / kPixelsPerUnit};
}

const std::vector<SpriteRenderer*>& SpriteRenderer::Live() {
    return LiveList();
}

void SpriteRenderer::OnEnable() {
    LiveList().push_back(this);
}

void SpriteRenderer::OnDisable() {
    auto& live = LiveList();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

}  // namespace engine
