/*
 * Keeps the enabled renderers in one list for Live() and works out each one's final colour.
 * OnEnable appends and OnDisable removes, leaving the others in order.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<MeshRenderer*>& LiveList() {
    static std::vector<MeshRenderer*> live;
    return live;
}
}  // namespace

PEL_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& r) {
    PEL_FIELD(r, mesh);
    PEL_FIELD(r, color);
    PEL_FIELD(r, material);
}

Color MeshRenderer::finalColor() const {
    if (!material)
        return color;
    const Color m = material->color();
    // Alpha multiplies too: 0.5 on both the renderer and the material gives 0.25.
    return {color.r * m.r, color.g * m.g, color.b * m.b, color.a * m.a};
}

const std::vector<MeshRenderer*>& MeshRenderer::Live() {
    return LiveList();
}

void MeshRenderer::OnEnable() {
    LiveList().push_back(this);
}

void MeshRenderer::OnDisable() {
    auto& live = LiveList();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

}  // namespace engine
