// Reads an inventory file: any well-formed MS-NRBF stream whose root is a list of `Item`,
// whatever library name it carries and however its ids, null runs and records are arranged.
// Everything a length field claims is checked against the bytes that are there before anything
// is allocated, so a damaged or hostile file gives an error, never a crash or a huge allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/save/ItemList.h"
#include "engine/platform/Result.h"

namespace pelagic {

class NrbfReader {
public:
    // A list may have at most this many entries (nulls included); the capacity is not limited,
    // since spare slots are never allocated.
    static constexpr int32_t kMaxItems = 1 << 20;
    // Records nested inside one another deeper than this are refused.
    static constexpr int kMaxNesting = 64;

    struct Loaded {
        ItemList list;
        // The simple name of the library the list's type argument names ("GameCode").
        std::string library;
    };

    // The list, or an error of one line saying where (byte offset) and what is wrong.
    static engine::Result<Loaded> ReadItemList(std::span<const std::byte> bytes);
    static engine::Result<Loaded> ReadItemList(std::string_view bytes) {
        return ReadItemList(std::as_bytes(std::span(bytes.data(), bytes.size())));
    }
};

}  // namespace pelagic
