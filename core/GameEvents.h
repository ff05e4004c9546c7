// The names of the four game-wide events carried by the Messenger.
#pragma once

#include <string_view>

namespace pelagic {

struct GameEvents {
    // int: the score of a dynamic item that hit the destroyer's volume.
    static constexpr std::string_view ITEM_HITTED = "ITEM_HITTED";
    // No arguments: a food that makes the whale dizzy was eaten.
    static constexpr std::string_view MUSHROOM_EATED = "MUSHROOM_EATED";
    // string: the key of the side-quest step just completed.
    static constexpr std::string_view SUBTASK_COMPLETED = "SUBTASK_COMPLETED";
    // No arguments: only the developer test button raises it.
    static constexpr std::string_view RESOURCE_ENDED = "RESOURCE_ENDED";
};

}  // namespace pelagic
