// The reference inventory files written by the standard MS-NRBF serialiser, and the lists
// cases.json says they hold.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/save/ItemList.h"

namespace pelagic::testing {

struct NrbfCase {
    std::string file;
    std::string root;  // "List<Item>", "Item[]", "string", ...
    // One entry per slot, as amount and resource type number; an empty optional stands for a null
    // slot.
    std::vector<std::optional<std::pair<int32_t, int32_t>>> items;
    // This and the next two numbers, like items and aliases, are filled for "List<Item>" roots and
    // stay at their defaults for the others.
    int32_t size = 0;
    int32_t version = 0;
    int32_t capacity = 0;
    // Pairs of zero-based slots, earlier then later, that hold the same record and not merely
    // equal ones.
    std::vector<std::pair<int32_t, int32_t>> aliases;
    size_t bytes = 0;

    bool isItemList() const { return root == "List<Item>"; }
};

inline std::filesystem::path NrbfFixture(const std::string& file) {
    return std::filesystem::path(PELAGIC_SHARED_FIXTURES) / "nrbf" / file;
}

// Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that cannot
// be opened marks the test as failed, but the call still returns, with an empty string.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << path;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Parsed at the first call and kept until the program ends, so references to cases stay valid
// between tests. A missing key throws, because fields are read with at().
inline const std::vector<NrbfCase>& NrbfCases() {
    static const std::vector<NrbfCase> cases = [] {
        std::vector<NrbfCase> out;
        const auto doc = nlohmann::json::parse(ReadFile(NrbfFixture("cases.json")));
        for (const auto& c : doc.at("cases")) {
            NrbfCase nc;
            nc.file = c.at("file").get<std::string>();
            nc.root = c.at("root").get<std::string>();
            nc.bytes = c.at("bytes").get<size_t>();
            if (nc.isItemList()) {
                for (const auto& item : c.at("items")) {
                    if (item.is_null()) {
                        nc.items.emplace_back();
                    } else {
                        nc.items.emplace_back(
                            std::pair{item.at(0).get<int32_t>(), item.at(1).get<int32_t>()});
                    }
                }
                nc.size = c.at("size").get<int32_t>();
                nc.version = c.at("version").get<int32_t>();
                nc.capacity = c.at("capacity").get<int32_t>();
                for (const auto& alias : c.at("aliases"))
                    nc.aliases.emplace_back(alias.at(0).get<int32_t>(), alias.at(1).get<int32_t>());
            }
            out.push_back(std::move(nc));
        }
        return out;
    }();
    return cases;
}

// An unknown name fails the test without stopping it, so a static empty case is returned to keep
// the reference valid.
inline const NrbfCase& NrbfCaseFor(const std::string& file) {
    for (const NrbfCase& c : NrbfCases()) {
        if (c.file == file)
            return c;
    }
    ADD_FAILURE() << "no case " << file;
    static NrbfCase none;
    return none;
}

// The list a case describes, built as the file records it (one record per aliased slot pair).
inline ItemList ListOf(const NrbfCase& c) {
    std::vector<ItemRef> items;
    for (const auto& item : c.items) {
        items.push_back(item ? MakeItem(item->first, static_cast<ResType>(item->second)) : nullptr);
    }
    // Runs after all slots are built. For the pair (0, 2), slot 2 drops its own record and shares
    // the one in slot 0.
    for (auto [first, later] : c.aliases)
        items[static_cast<size_t>(later)] = items[static_cast<size_t>(first)];
    // Capacity and counter are passed in because building the list with Add would derive both from
    // the number of adds.
    return ItemList::Restore(std::move(items), c.capacity, c.version);
}

// Everything a reader can see of a list: entries, count, capacity, counter and shared slots.
inline void ExpectListIs(const ItemList& list, const NrbfCase& c) {
    SCOPED_TRACE(c.file);
    // Fatal because the loop below indexes c.items by the list's count. It leaves this helper
    // only; the calling test goes on.
    ASSERT_EQ(list.Count(), c.size);
    EXPECT_EQ(list.Capacity(), c.capacity);
    EXPECT_EQ(list.version(), c.version);
    for (int32_t i = 0; i < list.Count(); ++i) {
        const auto& want = c.items[static_cast<size_t>(i)];
        const ItemRef& got = list[i];
        if (!want) {
            EXPECT_EQ(got, nullptr) << "slot " << i;
            continue;
        }
        ASSERT_NE(got, nullptr) << "slot " << i;
        EXPECT_EQ(got->amount, want->first) << "slot " << i;
        EXPECT_EQ(static_cast<int32_t>(got->resType), want->second) << "slot " << i;
    }
    // Each slot is paired with the first earlier slot that shares its record. If slots 0, 1 and 2
    // share one, the result is (0, 1), (0, 2) without (1, 2), and cases.json must list pairs in
    // that order.
    std::vector<std::pair<int32_t, int32_t>> aliases;
    for (int32_t j = 0; j < list.Count(); ++j) {
        for (int32_t i = 0; i < j; ++i) {
            if (list[i] != nullptr && list[i] == list[j]) {
                aliases.emplace_back(i, j);
                break;
            }
        }
    }
    EXPECT_EQ(aliases, c.aliases);
}

}  // namespace pelagic::testing
