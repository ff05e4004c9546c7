// The small JSON settings files under assets/settings/ that hold values the game ships with
// (ad units, link addresses). A missing file reads as an empty object; a broken one is an error
// naming the file, the JSON pointer and what was expected.
#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <map>
#include <string>

#include "engine/platform/Result.h"

namespace pelagic {

class SettingsFile {
public:
    // Reads `relative_path` under the assets folder: an object whose keys are all in `keys`.
    static engine::Result<SettingsFile> Read(const std::string& relative_path,
                                             std::initializer_list<const char*> keys);

    // The string at `key`, "" when absent; an error when it holds something else.
    engine::Result<std::string> String(const char* key) const;
    // The object of strings at `key`, empty when absent.
    engine::Result<std::map<std::string, std::string>> StringMap(const char* key) const;

    const std::string& file() const { return file_; }

private:
    std::string file_;
    nlohmann::json document_ = nlohmann::json::object();
};

}  // namespace pelagic
