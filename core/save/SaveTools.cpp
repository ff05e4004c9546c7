/*
 * Converts an item list between its binary save file and a JSON text, in both directions. Dump
 * reads a file's bytes, decodes them through NrbfReader and prints them with ToJson; Write parses
 * with FromJson, encodes through NrbfWriter and stores the result. The JSON carries capacity,
 * version and shared slots besides the item values, so these survive a trip through text. No state
 * is kept between calls, and failures come back as a Result holding a message.
 */
#include "core/save/SaveTools.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "core/save/NrbfReader.h"
#include "core/save/NrbfWriter.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/SceneLoader.h"

namespace pelagic {
namespace {

using engine::Error;
using engine::Result;
using nlohmann::json;

// Non-negative numbers parsed from JSON are held as unsigned, so they are tested first; reading a
// huge one as int64_t could wrap into a valid-looking value. For example, 2147483648 is refused
// and -2147483648 accepted. Floating-point values such as 5.0 are refused too. On failure out is
// left unchanged.
bool AsInt32(const json& value, int32_t& out) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT32_MAX))
            return false;
        out = static_cast<int32_t>(u);
        return true;
    }
    if (!value.is_number_integer())
        return false;
    const auto i = value.get<int64_t>();
    if (i < INT32_MIN || i > INT32_MAX)
        return false;
    out = static_cast<int32_t>(i);
    return true;
}

}  // namespace

std::string SaveTools::ToJson(const ItemList& list) {
    std::string out = "{\"items\": [";
    std::unordered_map<const Item*, int32_t> first_slot;
    std::vector<std::pair<int32_t, int32_t>> aliases;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const ItemRef& item = list[i];
        if (i > 0)
            out += ", ";
        if (item == nullptr) {
            out += "null";
            continue;
        }
        // Items are told apart by address, not by value. emplace keeps the earliest slot, so one
        // item in slots 0, 2 and 5 gives the pairs [0, 2] and [0, 5].
        auto [it, first] = first_slot.emplace(item.get(), i);
        if (!first)
            aliases.emplace_back(it->second, i);
        out += fmt::format("[{}, {}]", item->amount, static_cast<int32_t>(item->resType));
    }
    out += fmt::format("], \"size\": {}, \"capacity\": {}, \"version\": {}", list.Count(),
                       list.Capacity(), list.version());
    if (!aliases.empty()) {
        out += ", \"aliases\": [";
        for (size_t i = 0; i < aliases.size(); ++i)
            out +=
                fmt::format("{}[{}, {}]", i > 0 ? ", " : "", aliases[i].first, aliases[i].second);
        out += "]";
    }
    out += "}";
    return out;
}

Result<ItemList> SaveTools::FromJson(std::string_view json_text) {
    auto parsed = engine::SceneLoader::Parse(std::string(json_text), "the save JSON");
    if (!parsed)
        return Error{fmt::format("not JSON: {}", parsed.error())};
    json doc = std::move(parsed.value());
    if (!doc.is_object())
        return Error{"expected a JSON object with \"items\""};
    // Refusing unknown keys means a misspelt optional key gives an error instead of silently
    // falling back to its default.
    for (const auto& [key, value] : doc.items()) {
        if (key != "items" && key != "size" && key != "capacity" && key != "version" &&
            key != "aliases") {
            return Error{fmt::format("unknown key {}", json(key).dump())};
        }
    }
    const auto items_it = doc.find("items");
    if (items_it == doc.end() || !items_it->is_array())
        return Error{"\"items\" must be an array of [amount, resType] pairs or nulls"};
    // Uses the reader's own limit, which also guarantees that the count fits an int32_t.
    if (items_it->size() > static_cast<size_t>(NrbfReader::kMaxItems)) {
        return Error{fmt::format("{} items, more than the {} a save may hold", items_it->size(),
                                 NrbfReader::kMaxItems)};
    }

    // As the game builds it: a new list and one Add per entry.
    ItemList built;
    for (size_t i = 0; i < items_it->size(); ++i) {
        const json& entry = (*items_it)[i];
        if (entry.is_null()) {
            built.Add(nullptr);
            continue;
        }
        int32_t amount = 0, restype = 0;
        // The array and length tests must come before entry[0] and entry[1], which are not
        // bounds-checked. The resType number is not compared with the known enum values.
        if (!entry.is_array() || entry.size() != 2 || !AsInt32(entry[0], amount) ||
            !AsInt32(entry[1], restype)) {
            return Error{fmt::format(
                "items[{}]: expected [amount, resType] as 32-bit integers, or null", i)};
        }
        built.Add(MakeItem(amount, static_cast<ResType>(restype)));
    }
    const int32_t count = built.Count();

    if (auto it = doc.find("size"); it != doc.end()) {
        int32_t size = 0;
        if (!AsInt32(*it, size) || size != count)
            return Error{fmt::format("\"size\" must be the number of items, {}", count)};
    }
    // Without the key, the capacity is whatever the Adds above grew the list to.
    int32_t capacity = built.Capacity();
    if (auto it = doc.find("capacity"); it != doc.end()) {
        if (!AsInt32(*it, capacity) || capacity < count) {
            return Error{fmt::format(
                "\"capacity\" must be a 32-bit integer of at least the item count, {}", count)};
        }
    }
    int32_t version = built.version();
    if (auto it = doc.find("version"); it != doc.end()) {
        if (!AsInt32(*it, version))
            return Error{"\"version\" must be a 32-bit integer"};
    }

    // Aliases are applied to this separate vector, so built keeps its own slots.
    std::vector<ItemRef> items = built.items();
    if (auto it = doc.find("aliases"); it != doc.end()) {
        if (!it->is_array())
            return Error{"\"aliases\" must be an array of [first slot, later slot] pairs"};
        for (size_t i = 0; i < it->size(); ++i) {
            const json& pair = (*it)[i];
            int32_t first = 0, later = 0;
            // Requiring 0 <= first < later < count keeps both indexes below inside the vector.
            if (!pair.is_array() || pair.size() != 2 || !AsInt32(pair[0], first) ||
                !AsInt32(pair[1], later) || first < 0 || first >= later || later >= count) {
                return Error{fmt::format(
                    "aliases[{}]: expected [first slot, later slot] with first < later < {}", i,
                    count)};
            }
            const ItemRef& a = items[static_cast<size_t>(first)];
            const ItemRef& b = items[static_cast<size_t>(later)];
            if (a == nullptr || b == nullptr || a->amount != b->amount ||
                a->resType != b->resType) {
                return Error{fmt::format("aliases[{}]: slots {} and {} must hold the same item", i,
                                         first, later)};
            }
            // Makes both slots refer to one Item, so the writer emits a single record for them.
            // Pairs apply in order: [0, 1] then [1, 2] leaves all three slots on slot 0's item.
            items[static_cast<size_t>(later)] = a;
        }
    }
    return ItemList::Restore(std::move(items), capacity, version);
}

// The library name found in the file is not part of the JSON, so it is dropped here.
Result<std::string> SaveTools::Dump(const std::filesystem::path& path) {
    auto bytes = engine::ReadFileBytes(path);
    if (!bytes)
        return Error{bytes.error()};
    auto loaded = NrbfReader::ReadItemList(bytes.value());
    if (!loaded)
        return Error{fmt::format("{}: {}", path.string(), loaded.error())};
    return ToJson(loaded.value().list);
}

// The whole text is checked before the path is touched, so bad JSON leaves an existing file as it
// was. The file gets the writer's default library name.
Result<void> SaveTools::Write(std::string_view json_text, const std::filesystem::path& path) {
    auto list = FromJson(json_text);
    if (!list)
        return Error{list.error()};
    return engine::WriteFileAtomically(path, NrbfWriter::WriteItemList(list.value()));
}

}  // namespace pelagic
