/*
 * Registers Speech and Dialog as records with their fields, so that components such as NPC and
 * DialogTrigger can hold lists of them as scene-set data.
 */
#include "quests/Dialog.h"

namespace pelagic {

PEL_REGISTER_RECORD(Speech)
void Speech::Reflect(engine::TypeBuilder<Speech>& r) {
    PEL_FIELD(r, npcSpeech);
    PEL_FIELD(r, speech);
}

PEL_REGISTER_RECORD(Dialog)
void Dialog::Reflect(engine::TypeBuilder<Dialog>& r) {
    PEL_FIELD(r, type);
    PEL_FIELD(r, key);
    PEL_FIELD(r, dialogText);
    PEL_FIELD(r, completed);
    PEL_FIELD(r, giveItem);
    PEL_FIELD(r, takeItem);
    PEL_FIELD(r, item);
    PEL_FIELD(r, itemToTake);
}

}  // namespace pelagic
