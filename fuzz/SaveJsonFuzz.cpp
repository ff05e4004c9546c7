// Feeds arbitrary text to the save tool's JSON reader (`pelagic save-write`). Whatever it
// accepts is written as an inventory file that reads back as the same list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/save/NrbfReader.h"
#include "core/save/NrbfWriter.h"
#include "core/save/SaveTools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto list = pelagic::SaveTools::FromJson(text);
    if (!list)
        return 0;
    const std::string bytes = pelagic::NrbfWriter::WriteItemList(list.value());
    auto back = pelagic::NrbfReader::ReadItemList(bytes);
    if (!back ||
        pelagic::SaveTools::ToJson(back.value().list) != pelagic::SaveTools::ToJson(list.value()))
        __builtin_trap();
    return 0;
}
