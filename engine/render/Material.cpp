/*
 * Stores named colours and numbers for materials, and builds materials from JSON text or at run
 * time. Load looks in its cache, then reads the file, hands the text to Parse and keeps the
 * result. The setters are const but write mutable maps, so a change made through one pointer shows
 * for everyone sharing that material. Neither Load's cache nor Create's list is ever emptied, so
 * the pointers they hand out stay valid for the run.
 */
#include "engine/render/Material.h"

#include <memory>
#include <unordered_map>

#include "engine/platform/DataFolder.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

void Material::SetColor(std::string_view name, const Color& value) const {
    // The map's std::less<> lets find compare the view directly, so a std::string is built only
    // when the name is new.
    auto it = colors_.find(name);
    if (it == colors_.end()) {
        colors_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

Color Material::GetColor(std::string_view name, const Color& fallback) const {
    auto it = colors_.find(name);
    return it != colors_.end() ? it->second : fallback;
}

bool Material::HasColor(std::string_view name) const {
    return colors_.find(name) != colors_.end();
}

void Material::SetFloat(std::string_view name, float value) const {
    auto it = floats_.find(name);
    if (it == floats_.end()) {
        floats_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : fallback;
}

bool Material::HasFloat(std::string_view name) const {
    return floats_.find(name) != floats_.end();
}

Material* Material::Create(std::string shader) {
    // Each material is held by unique_ptr, so its address stays fixed when the vector grows and
    // earlier pointers remain good.
    static std::vector<std::unique_ptr<Material>> made;  // live for the whole run
    auto m = std::make_unique<Material>();
    m->shader_ = std::move(shader);
    made.push_back(std::move(m));
    return made.back().get();
}

Result<Material> Material::Parse(const std::string& text, const std::string& file) {
    auto parsed = SceneLoader::Parse(text, file);
    if (!parsed)
        return Error{parsed.error()};
    const Json& doc = parsed.value();
    LoadContext ctx;
    ctx.file = file;
    Material m;
    // A ContentError thrown anywhere in this block becomes a returned Error, and the partly filled
    // m is dropped.
    try {
        if (!doc.is_object())
            ctx.Expected("an object with \"shader\", \"colors\" and \"floats\"", doc);
        for (const auto& [key, value] : doc.items()) {
            PointerScope scope(ctx, key);
            if (key == "shader") {
                FieldTraits<std::string>::Load(m.shader_, value, ctx);
            } else if (key == "colors" || key == "floats") {
                if (!value.is_object())
                    ctx.Expected("an object of named properties", value);
                for (const auto& [name, property] : value.items()) {
                    PointerScope inner(ctx, name);
                    if (key == "colors") {
                        Color c;
                        FieldTraits<Color>::Load(c, property, ctx);
                        m.colors_[name] = c;
                    } else {
                        float f = 0;
                        FieldTraits<float>::Load(f, property, ctx);
                        m.floats_[name] = f;
                    }
                }
            } else {
                ctx.Fail("unknown key \"" + key +
                         "\" (expected \"shader\", \"colors\", \"floats\")");
            }
        }
    } catch (const ContentError& e) {
        // An error without a pointer is reported against the document as a whole, as "file:
        // (document): message".
        return Error{file + ": " + (e.pointer.empty() ? std::string("(document)") : e.pointer) +
                     ": " + e.message};
    }
    return m;
}

Result<const Material*> Material::Load(const std::string& relative_path) {
    static std::unordered_map<std::string, std::unique_ptr<Material>> cache;
    // A hit skips the disk, so later edits to the file are not picked up, while changes made
    // through the setters persist. Failed loads are not cached, so the next call tries again.
    if (auto it = cache.find(relative_path); it != cache.end())
        return static_cast<const Material*>(it->second.get());
    if (!Assets::Exists(relative_path))
        return Error{"no material file \"" + relative_path + "\" under the assets folder"};
    auto text = ReadTextFile(Assets::Resolve(relative_path));
    if (!text)
        return Error{text.error()};
    auto parsed = Parse(text.value(), relative_path);
    if (!parsed)
        return Error{parsed.error()};
    auto m = std::make_unique<Material>(std::move(parsed.value()));
    m->path_ = relative_path;
    // Taken before the move below, which leaves m null; the Material itself stays where it is.
    const Material* result = m.get();
    cache.emplace(relative_path, std::move(m));
    return result;
}

}  // namespace engine
