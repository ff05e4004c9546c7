/*
 * Reads a JSON settings file and hands out its values with their types checked. Read vets the file
 * as a whole and keeps the document; String and StringMap then look up single keys in it. A
 * missing file or key counts as not set and gives an empty value, while wrong content gives an
 * error naming the file and, where there is one, the key.
 */
#include "monetisation/SettingsFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/scene/Asset.h"

namespace pelagic {
namespace {

// A string is quoted with its text, other values only by type, so a number where a string belongs
// reads "expected a string, found number".
std::string Found(const nlohmann::json& j) {
    return j.is_string() ? fmt::format("the string {}", j.dump()) : std::string(j.type_name());
}

}  // namespace

engine::Result<SettingsFile> SettingsFile::Read(const std::string& relative_path,
                                                std::initializer_list<const char*> keys) {
    SettingsFile out;
    out.file_ = relative_path;
    const auto path = engine::Assets::Resolve(relative_path);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return out;  // no file: nothing set
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON comes back as a discarded value, which has to be tested before
    // anything else is done with it.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded())
        return engine::Error{fmt::format("{}: not valid JSON", relative_path)};
    if (!doc.is_object())
        return engine::Error{
            fmt::format("{}: : expected an object, found {}", relative_path, Found(doc))};
    // One unknown key rejects the whole file, so a misspelt setting is reported instead of
    // silently counting as not set.
    for (const auto& [key, value] : doc.items()) {
        const bool known =
            std::any_of(keys.begin(), keys.end(), [&key = key](const char* k) { return key == k; });
        if (!known) {
            return engine::Error{
                fmt::format("{}: /{}: expected one of the known settings, found an unknown key",
                            relative_path, key)};
        }
    }
    out.document_ = std::move(doc);
    return out;
}

engine::Result<std::string> SettingsFile::String(const char* key) const {
    auto it = document_.find(key);
    // The caller can't tell a missing key from an empty string. A key set to null is present,
    // though, and fails the type check below.
    if (it == document_.end())
        return std::string();
    if (!it->is_string())
        return engine::Error{
            fmt::format("{}: /{}: expected a string, found {}", file_, key, Found(*it))};
    return it->get<std::string>();
}

engine::Result<std::map<std::string, std::string>> SettingsFile::StringMap(const char* key) const {
    std::map<std::string, std::string> out;
    auto it = document_.find(key);
    if (it == document_.end())
        return out;
    if (!it->is_object())
        return engine::Error{fmt::format("{}: /{}: expected an object of strings, found {}", file_,
                                         key, Found(*it))};
    for (const auto& [name, value] : it->items()) {
        // One wrong value fails the whole map, and the error gives the path to it, such as
        // /privacyPages/abc.
        if (!value.is_string()) {
            return engine::Error{fmt::format("{}: /{}/{}: expected a string, found {}", file_, key,
                                             name, Found(value))};
        }
        out[name] = value.get<std::string>();
    }
    return out;
}

}  // namespace pelagic
