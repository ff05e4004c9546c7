// The inventory file as text, for the save-dump and save-write commands: a file shown as JSON
// and a JSON turned into the file the game would write.
//
//   {"items": [[amount, resType], null, ...], "size": n, "capacity": c, "version": v}
//
// A null is an empty entry of the list. When one record fills several slots, "aliases" lists
// [first slot, later slot] pairs. Bad input gives a one-line error.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/save/ItemList.h"
#include "engine/platform/Result.h"

namespace pelagic {

class SaveTools {
public:
    // The file at `path` as one line of JSON.
    static engine::Result<std::string> Dump(const std::filesystem::path& path);
    // Writes the list described by `json_text` to `path`, atomically, as the game writes it.
    // "size" must match the items when given; "capacity" and "version" default to those of a
    // new list that had the items added one by one.
    static engine::Result<void> Write(std::string_view json_text,
                                      const std::filesystem::path& path);

    static std::string ToJson(const ItemList& list);
    static engine::Result<ItemList> FromJson(std::string_view json_text);
};

}  // namespace pelagic
