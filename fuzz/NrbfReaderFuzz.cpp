// Feeds arbitrary bytes to the inventory file reader. Whatever it accepts must survive a round
// trip: written again and read back, it is the same list.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/save/NrbfReader.h"
#include "core/save/NrbfWriter.h"
#include "core/save/SaveTools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto loaded = pelagic::NrbfReader::ReadItemList(std::as_bytes(std::span(data, size)));
    if (!loaded)
        return 0;
    const pelagic::ItemList& list = loaded.value().list;
    const std::string json = pelagic::SaveTools::ToJson(list);
    const std::string again = pelagic::NrbfWriter::WriteItemList(list, loaded.value().library);
    auto back = pelagic::NrbfReader::ReadItemList(again);
    if (!back || back.value().library != loaded.value().library ||
        pelagic::SaveTools::ToJson(back.value().list) != json) {
        __builtin_trap();
    }
    return 0;
}
