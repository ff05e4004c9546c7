// Named colour and number properties a renderer reads: the sky's gradient colours and "_Tint",
// a mesh's "_Color", the water's colours. A material is a small JSON file under assets/:
//   {"shader": "skybox", "colors": {"_SkyTop": [r, g, b, a], "_Tint": "#808080"},
//    "floats": {"_Exposure": 1}}
// or made at run time. Materials are shared by everyone who names them: changing one shows
// wherever it is used (the day-night cycle tints the current sky). Scene fields hold assets
// through const pointers, so the property tables stay writable through them.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/platform/Result.h"
#include "engine/scene/Asset.h"

namespace engine {

class Material {
public:
    const std::string& shader() const { return shader_; }
    const std::string& path() const { return path_; }  // relative to assets/; "" for run-time ones

    void SetColor(std::string_view name, const Color& value) const;
    // Transparent black when the material has no such colour.
    Color GetColor(std::string_view name) const { return GetColor(name, Color(0, 0, 0, 0)); }
    Color GetColor(std::string_view name, const Color& fallback) const;
    bool HasColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasFloat(std::string_view name) const;
    // The main colour, "_Color".
    Color color() const { return GetColor("_Color", Color::white); }

    // A material made by the game; lives for the whole run.
    static Material* Create(std::string shader);
    // A file under the assets folder, read once and cached by path.
    static Result<const Material*> Load(const std::string& relative_path);
    // A material from JSON text; `file` names it in messages.
    static Result<Material> Parse(const std::string& text, const std::string& file);

private:
    std::string shader_ = "standard";
    std::string path_;
    mutable std::map<std::string, Color, std::less<>> colors_;
    mutable std::map<std::string, float, std::less<>> floats_;
};

template <>
struct AssetTraits<Material> {
    static constexpr const char* kKind = "material (JSON under assets/)";
    static Result<const Material*> Load(const std::string& relative_path) {
        return Material::Load(relative_path);
    }
};

}  // namespace engine
