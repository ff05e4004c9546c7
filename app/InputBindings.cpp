#include "app/InputBindings.h"

#include <fstream>
#include <sstream>

#include "engine/scene/Asset.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneLoader.h"

namespace pelagic_app {

engine::Result<InputBindings> InputBindings::Parse(const std::string& text,
                                                   const std::string& file) {
    auto parsed = engine::SceneLoader::Parse(text, file);
    if (!parsed)
        return engine::Error{parsed.error()};
    const engine::Json& doc = parsed.value();
    InputBindings b;
    engine::LoadContext ctx;
    ctx.file = file;
    auto game_key = [&](const engine::Json& value) {
        engine::Key key = engine::Key::None;
        engine::FieldTraits<engine::Key>::Load(key, value, ctx);
        return key;
    };
    try {
        if (!doc.is_object())
            ctx.Expected("an object with \"keys\", \"buttons\" and \"actions\"", doc);
        for (const auto& [section, entries] : doc.items()) {
            engine::PointerScope scope(ctx, section);
            if (section != "keys" && section != "buttons" && section != "actions") {
                ctx.Fail("unknown key \"" + section +
                         "\" (expected \"keys\", \"buttons\", \"actions\")");
            }
            if (!entries.is_object())
                ctx.Expected("an object", entries);
            for (const auto& [name, value] : entries.items()) {
                engine::PointerScope inner(ctx, name);
                if (section == "keys") {
                    const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
                    if (code == SDL_SCANCODE_UNKNOWN)
                        ctx.Fail("\"" + name + "\" is not a key name SDL knows");
                    b.keys[code] = game_key(value);
                } else if (section == "buttons") {
                    const SDL_GameControllerButton button =
                        SDL_GameControllerGetButtonFromString(name.c_str());
                    if (button == SDL_CONTROLLER_BUTTON_INVALID)
                        ctx.Fail("\"" + name + "\" is not a controller button SDL knows");
                    b.buttons[button] = game_key(value);
                } else if (name == "quit") {
                    b.quit = game_key(value);
                } else if (name == "fullscreen") {
                    b.fullscreen = game_key(value);
                } else {
                    ctx.Fail("unknown action \"" + name + "\" (expected \"quit\", \"fullscreen\")");
                }
            }
        }
    } catch (const engine::ContentError& e) {
        return engine::Error{file + ": " +
                             (e.pointer.empty() ? std::string("(document)") : e.pointer) + ": " +
                             e.message};
    }
    return b;
}

engine::Result<InputBindings> InputBindings::Load() {
    std::ifstream in(engine::Assets::Resolve(kFile), std::ios::binary);
    if (!in)
        return engine::Error{engine::Assets::Resolve(kFile).string() + ": cannot open the file"};
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), kFile);
}

}  // namespace pelagic_app
