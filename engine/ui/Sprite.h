// A rectangle of a texture that images draw. A sprite loaded by path covers its whole PNG; the
// game can make others at run time (a downloaded banner). Sprites live for the whole run.
#pragma once

#include <string>

#include "engine/math/Vector2.h"
#include "engine/platform/Result.h"
#include "engine/scene/Asset.h"
#include "engine/ui/Rect.h"

namespace engine {

class Texture;

class Sprite {
public:
    const Texture* texture() const { return texture_; }
    const Rect& rect() const { return rect_; }       // texture pixels, from the bottom-left corner
    const Vector2& pivot() const { return pivot_; }  // 0..1 of the rect
    const std::string& name() const { return name_; }

    // The part `rect` of `texture` (clamped to it); the whole texture when `rect` is empty.
    static const Sprite* Create(const Texture* texture, Rect rect = {},
                                Vector2 pivot = {0.5f, 0.5f});
    // The PNG at `relative_path` under the assets folder, whole; cached by path.
    static Result<const Sprite*> Load(const std::string& relative_path);

private:
    const Texture* texture_ = nullptr;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    std::string name_;
};

template <>
struct AssetTraits<Sprite> {
    static constexpr const char* kKind = "sprite (PNG under assets/)";
    static Result<const Sprite*> Load(const std::string& relative_path) {
        return Sprite::Load(relative_path);
    }
};

}  // namespace engine
