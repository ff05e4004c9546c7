// A conversation as authored on a character or trigger: its kind, the key that ties it to a quest
// step, its lines in order, and the item it gives or takes when read to its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ResType.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

enum class DialogType : int32_t {
    Blank = 0,       // small talk when nothing else applies
    Reaction = 1,    // a character's answer to the item it wanted
    Quest = 2,       // a main-quest conversation
    BabyMaking = 3,  // breeding with an ally
    Ally = 4,        // recruiting an ally
    SideQuest = 5,   // a side-quest conversation or offer
};
PEL_ENUM(DialogType, Blank, Reaction, Quest, BabyMaking, Ally, SideQuest)

// One line: spoken by the character (its portrait) or by the whale (the whale's portrait).
struct Speech {
    PEL_RECORD(Speech)
    bool npcSpeech = false;
    std::string speech;
};

struct Dialog {
    PEL_RECORD(Dialog)
    DialogType type = DialogType::Blank;
    std::string key;                 // the quest counter's task_key it belongs to
    std::vector<Speech> dialogText;  // shown in order; at least one line
    bool completed = false;          // read to its end in this scene; never saved
    bool giveItem = false;           // at the end, one `item` joins the inventory
    bool takeItem = false;           // at the end, one unit of `itemToTake` leaves it
    ResType item{};
    ResType itemToTake{};
};

}  // namespace pelagic
