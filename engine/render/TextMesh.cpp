/*
 * Keeps a list of the enabled text components, which they join in OnEnable and leave in OnDisable,
 * and names the fields open to reflection.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<TextMesh*>& LiveList() {
    // Built on the first call, so it exists however early a text goes live.
    static std::vector<TextMesh*> live;
    return live;
}
}  // namespace

PEL_REGISTER_COMPONENT(TextMesh)

void TextMesh::Reflect(TypeBuilder<TextMesh>& r) {
    PEL_FIELD(r, text);
    PEL_FIELD(r, color);
    PEL_FIELD(r, characterSize).Positive();
    PEL_FIELD(r, fontSize).AtLeast(1);
    PEL_FIELD(r, anchor);
    PEL_FIELD(r, sortingOrder);
}

const std::vector<TextMesh*>& TextMesh::Live() {
    return LiveList();
}

void TextMesh::OnEnable() {
    LiveList().push_back(this);
}

void TextMesh::OnDisable() {
    auto& live = LiveList();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

}  // namespace engine
