/*
 * Makes sprites and owns them for the whole run. Create puts each new sprite in All, which holds
 * the owning pointers, while Whole maps a texture to the sprite Load made for it.
 */
#include "engine/ui/Sprite.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/ui/Texture.h"

namespace engine {
namespace {

std::map<const Texture*, const Sprite*>& Whole() {
    static std::map<const Texture*, const Sprite*> whole;
    return whole;
}
// Held through unique_ptr so that the addresses handed out stay valid when the vector grows.
std::vector<std::unique_ptr<Sprite>>& All() {
    static std::vector<std::unique_ptr<Sprite>> all;
    return all;
}

}  // namespace

const Sprite* Sprite::Create(const Texture* texture, Rect rect, Vector2 pivot) {
    PEL_ASSERT(texture != nullptr, "a sprite needs a texture");
    const float tw = static_cast<float>(texture->width());
    const float th = static_cast<float>(texture->height());
    if (rect.width <= 0 || rect.height <= 0) {
        rect = {0, 0, tw, th};
    } else {
        // Clamps the corners, not the size, so what lies outside is cut off: x -10 with width 50
        // becomes x 0 with width 40.
        const Vector2 lo(Mathf::Clamp(rect.x, 0.0f, tw), Mathf::Clamp(rect.y, 0.0f, th));
        const Vector2 hi(Mathf::Clamp(rect.x + rect.width, 0.0f, tw),
                         Mathf::Clamp(rect.y + rect.height, 0.0f, th));
        rect = Rect::MinMax(lo, hi);
    }
    auto sprite = std::make_unique<Sprite>();
    sprite->texture_ = texture;
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->name_ = texture->name();
    All().push_back(std::move(sprite));
    return All().back().get();
}

Result<const Sprite*> Sprite::Load(const std::string& relative_path) {
    auto texture = Texture::Load(relative_path);
    if (!texture)
        return Error{texture.error()};
    auto& whole = Whole();
    // Relies on Texture::Load returning the same pointer for the same file. Sprites made by
    // calling Create directly are not entered here, so a cropped one is not returned by mistake.
    if (auto it = whole.find(texture.value()); it != whole.end())
        return it->second;
    const Sprite* sprite = Create(texture.value());
    whole.emplace(texture.value(), sprite);
    return sprite;
}

}  // namespace engine
