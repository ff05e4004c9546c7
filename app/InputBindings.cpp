/*
 * Turns bindings JSON into lookup tables and writes a player's changed key back to disk. Parse is
 * the one reader: Load and LoadForPlayer return what it makes of a file, and Remap runs it over
 * the text before editing anything. Every check along the way goes through one LoadContext, whose
 * pointer scopes follow the position in the document, so the single catch in Parse can build a
 * message with the file, the place and the reason.
 */
#include "app/InputBindings.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneLoader.h"

namespace pelagic_app {

namespace {

// The index scope makes a bad element report its own position, so a number as the second entry of
// "upKeys" is reported under /dive/upKeys/1. The code after each check relies on the check having
// ended the read.
std::vector<std::string> Names(const engine::Json& value, engine::LoadContext& ctx) {
    if (!value.is_array())
        ctx.Expected("an array of names", value);
    std::vector<std::string> out;
    for (size_t i = 0; i < value.size(); ++i) {
        engine::PointerScope scope(ctx, std::to_string(i));
        if (!value[i].is_string())
            ctx.Expected("a name", value[i]);
        out.push_back(value[i].get<std::string>());
    }
    return out;
}

// Only the fields that are present are written, so a "dive" section without "perSecond" keeps the
// rate of 0.5. Keys and buttons are stored as SDL codes, while the slider stays a path that is not
// looked up here.
void ParseDive(const engine::Json& entries, engine::LoadContext& ctx, InputBindings::Dive& dive) {
    for (const auto& [name, value] : entries.items()) {
        engine::PointerScope scope(ctx, name);
        if (name == "slider") {
            if (!value.is_string())
                ctx.Expected("a scene path", value);
            dive.slider = value.get<std::string>();
        } else if (name == "perSecond") {
            // The type is tested first because get<float>() on a text value throws the JSON
            // library's own exception, which the catch in Parse does not handle.
            if (!value.is_number() || value.get<float>() <= 0)
                ctx.Expected("a number above 0", value);
            dive.perSecond = value.get<float>();
        } else if (name == "upKeys" || name == "downKeys") {
            auto& keys = name == "upKeys" ? dive.upKeys : dive.downKeys;
            const std::vector<std::string> names = Names(value, ctx);
            // Names has closed its index scopes by now, so this second pass opens its own to give
            // an unknown key name its position in the list.
            for (size_t i = 0; i < names.size(); ++i) {
                engine::PointerScope item(ctx, std::to_string(i));
                const SDL_Scancode code = SDL_GetScancodeFromName(names[i].c_str());
                if (code == SDL_SCANCODE_UNKNOWN)
                    ctx.Fail("\"" + names[i] + "\" is not a key name SDL knows");
                keys.push_back(code);
            }
        } else if (name == "upButtons" || name == "downButtons") {
            auto& buttons = name == "upButtons" ? dive.upButtons : dive.downButtons;
            const std::vector<std::string> names = Names(value, ctx);
            for (size_t i = 0; i < names.size(); ++i) {
                engine::PointerScope item(ctx, std::to_string(i));
                const SDL_GameControllerButton button =
                    SDL_GameControllerGetButtonFromString(names[i].c_str());
                // The invalid button is -1, so it must not get past this point as a button code.
                if (button == SDL_CONTROLLER_BUTTON_INVALID)
                    ctx.Fail("\"" + names[i] + "\" is not a controller button SDL knows");
                buttons.push_back(button);
            }
        } else {
            ctx.Fail("unknown key \"" + name +
                     "\" (expected \"slider\", \"perSecond\", \"upKeys\", \"downKeys\", "
                     "\"upButtons\", \"downButtons\")");
        }
    }
}

// GameKey is a template parameter so that the lambda in Parse can be passed as it is. The button
// paths are kept in file order, which is the order of preference when the context key is pressed.
template <class GameKey>
void ParseContext(const engine::Json& entries, engine::LoadContext& ctx, GameKey& game_key,
                  InputBindings::Context& context) {
    for (const auto& [name, value] : entries.items()) {
        engine::PointerScope scope(ctx, name);
        if (name == "key")
            context.key = game_key(value);
        else if (name == "buttons")
            context.buttons = Names(value, ctx);
        else
            ctx.Fail("unknown key \"" + name + "\" (expected \"key\", \"buttons\")");
    }
}

}  // namespace

// Sections may be left out, and what they would set keeps its default: without "actions", pause
// stays on Escape and full screen on F11. For {"keys": {"W": "W"}} the name "W" becomes scancode
// 26 and keys[26] holds Key::W, while the other entries stay at their initial value.
engine::Result<InputBindings> InputBindings::Parse(const std::string& text,
                                                   const std::string& file) {
    auto parsed = engine::SceneLoader::Parse(text, file);
    if (!parsed)
        return engine::Error{parsed.error()};
    const engine::Json& doc = parsed.value();
    InputBindings b;
    engine::LoadContext ctx;
    ctx.file = file;
    // It captures the same ctx as the scopes below, so a bad game key name is reported at the
    // entry being read.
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
            // The name is checked before the shape, so a misspelt section is reported as unknown
            // whatever its value is.
            if (section != "keys" && section != "buttons" && section != "actions" &&
                section != "dive" && section != "context") {
                ctx.Fail("unknown key \"" + section +
                         "\" (expected \"keys\", \"buttons\", \"actions\", \"dive\", "
                         "\"context\")");
            }
            if (!entries.is_object())
                ctx.Expected("an object", entries);
            // "dive" and "context" hold values of several types, so they leave before the loop
            // below, which reads entries as one name mapped to one game key.
            if (section == "dive") {
                ParseDive(entries, ctx, b.dive);
                continue;
            }
            if (section == "context") {
                ParseContext(entries, ctx, game_key, b.context);
                continue;
            }
            for (const auto& [name, value] : entries.items()) {
                engine::PointerScope inner(ctx, name);
                if (section == "keys") {
                    const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
                    if (code == SDL_SCANCODE_UNKNOWN)
                        ctx.Fail("\"" + name + "\" is not a key name SDL knows");
                    // The table is indexed by physical key, so several keys may give the same game
                    // key. SDL ignores case in key names, so "w" and "W" fill the same slot and
                    // the one read later stays.
                    b.keys[code] = game_key(value);
                } else if (section == "buttons") {
                    const SDL_GameControllerButton button =
                        SDL_GameControllerGetButtonFromString(name.c_str());
                    if (button == SDL_CONTROLLER_BUTTON_INVALID)
                        ctx.Fail("\"" + name + "\" is not a controller button SDL knows");
                    b.buttons[button] = game_key(value);
                } else if (name == "pause") {
                    // Only "actions" is left for this branch and the ones after it, since the
                    // section names were narrowed above.
                    b.pause = game_key(value);
                } else if (name == "fullscreen") {
                    b.fullscreen = game_key(value);
                } else {
                    ctx.Fail("unknown action \"" + name +
                             "\" (expected \"pause\", \"fullscreen\")");
                }
            }
        }
    } catch (const engine::ContentError& e) {
        // The pointer is empty when the root itself was wrong, and the message then says
        // "(document)" in its place.
        return engine::Error{file + ": " +
                             (e.pointer.empty() ? std::string("(document)") : e.pointer) + ": " +
                             e.message};
    }
    return b;
}

namespace {

std::filesystem::path PlayerFile() {
    return engine::DataFolder::Path() / InputBindings::kPlayerFile;
}

}  // namespace

// The player's file replaces the assets' one as a whole and the two are not merged. The error_code
// form of exists does not throw, and a failed query counts as no file.
engine::Result<InputBindings> InputBindings::LoadForPlayer() {
    const std::filesystem::path mine = PlayerFile();
    std::error_code ec;
    if (!std::filesystem::exists(mine, ec))
        return Load();
    auto text = engine::ReadTextFile(mine);
    // A read failure is wrapped in the same Result type as a parse failure, so both reach the one
    // log line and fall back to the assets.
    auto parsed = text ? Parse(text.value(), mine.string())
                       : engine::Result<InputBindings>(engine::Error{text.error()});
    if (parsed)
        return parsed;
    engine::Log::Error("{}; playing with the default keys", parsed.error());
    return Load();
}

// The write comes last, after every check. With {"W": "W", "Up": "UpArrow"}, moving Key::W to "I"
// leaves {"Up": "UpArrow", "I": "W"}.
engine::Result<void> InputBindings::Remap(engine::Key game_key, const std::string& sdl_key_name) {
    if (SDL_GetScancodeFromName(sdl_key_name.c_str()) == SDL_SCANCODE_UNKNOWN)
        return engine::Error{"\"" + sdl_key_name + "\" is not a key name SDL knows"};
    const std::filesystem::path mine = PlayerFile();
    std::error_code ec;
    const bool have_mine = std::filesystem::exists(mine, ec);
    // The first remap starts from the assets' text but writes to the player's path, so the new
    // file also carries the buttons, actions and other sections.
    auto text = engine::ReadTextFile(have_mine ? mine : engine::Assets::Resolve(kFile));
    if (!text)
        return engine::Error{text.error()};
    // Only a file that reads as bindings is changed.
    if (auto checked = Parse(text.value(), have_mine ? mine.string() : kFile); !checked)
        return engine::Error{checked.error()};
    nlohmann::json j = nlohmann::json::parse(text.value());
    // The file stores game keys by name, so the enum value needs its name before it can be
    // compared with the entries.
    const auto* named =
        engine::EnumInfoOf<engine::Key>().FindValue(static_cast<long long>(game_key));
    if (named == nullptr)
        return engine::Error{"not a game key"};
    const std::string game_name = named->first;
    // If the file has no "keys", this adds a null member. The loop then finds nothing to visit,
    // and the assignment after it turns the null into an object.
    nlohmann::json& keys = j["keys"];
    for (auto it = keys.begin(); it != keys.end();) {
        // erase returns the entry after the removed one, so the iterator is advanced only when
        // nothing was erased.
        if (it.value() == game_name)
            it = keys.erase(it);
        else
            ++it;
    }
    // Assigning after the erasing keeps a key that already gave this game key. If the key gave a
    // different one, that binding is replaced.
    keys[sdl_key_name] = game_name;
    return engine::WriteFileAtomically(mine, j.dump(2) + "\n");
}

engine::Result<InputBindings> InputBindings::Load() {
    auto text = engine::ReadTextFile(engine::Assets::Resolve(kFile));
    if (!text)
        return engine::Error{text.error()};
    return Parse(text.value(), kFile);
}

}  // namespace pelagic_app
