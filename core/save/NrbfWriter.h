// Writes the inventory's item list in MS-NRBF, byte for byte as the standard binary serialiser
// of that format writes a list of `Item` (the layout is described in docs/save-format.md).
#pragma once

#include <string>
#include <string_view>

#include "core/save/ItemList.h"

namespace pelagic {

class NrbfWriter {
public:
    // The game library's simple name as this build writes it.
    static constexpr std::string_view kLibraryName = "GameCode";

    // The full file: header, library, the list, its array, the items and the message end.
    static std::string WriteItemList(const ItemList& list,
                                     std::string_view library_name = kLibraryName);
    // "<name>, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
    static std::string LibraryDisplayName(std::string_view library_name);
};

}  // namespace pelagic
