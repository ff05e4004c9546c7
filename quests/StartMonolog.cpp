/*
 * Trades items in the inventory when its object starts, then speaks through the dialog controller
 * by posing as an NPC built from its own fields. The inventory part runs even if no dialog
 * controller exists.
 */
#include "quests/StartMonolog.h"

#include "core/Sea.h"
#include "engine/scene/Reflection.h"
#include "items/InventoryController.h"
#include "quests/DialogController.h"
#include "quests/NPC.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(StartMonolog)
void StartMonolog::Reflect(engine::TypeBuilder<StartMonolog>& r) {
    PEL_FIELD(r, startMonologOnLevel).AtLeast(0);
    PEL_FIELD(r, characterName);
    PEL_FIELD(r, avatar);
    PEL_FIELD(r, dialogs);
    PEL_FIELD(r, removeItem);
    PEL_FIELD(r, addItem);
}

// Defined here, where NPC is a complete type, because the header only declares it and unique_ptr
// needs the full type to delete it.
StartMonolog::~StartMonolog() = default;

namespace {
DialogController* Presenter() {
    return Sea::dialog_controller.get();
}
}  // namespace

void StartMonolog::Start() {
    if (InventoryController* inventory = InventoryController::Instance.get()) {
        if (inventory->PlayerHaveItem(removeItem))
            inventory->RemovePlayerItemOfType(removeItem);
        // NONE names no item: a monologue that only speaks gives nothing.
        if (addItem != ResType::NONE)
            inventory->AddItem(addItem, 1);
    }
    DialogController* dc = Presenter();
    if (dc == nullptr)
        return;
    // Connected before StartDialog so that a finish raised during that call is not missed.
    dialog_finished_ = dc->DialogFinished.Connect(this, &StartMonolog::OnDialogFinished);
    proxy_ = std::make_unique<NPC>();
    proxy_->characterName = characterName;
    proxy_->avatar = avatar;
    proxy_->dialogs = dialogs;
    dc->StartDialog(proxy_.get());
}
void StartMonolog::OnDialogFinished(NPC* npc, DialogType, Dialog*) {
    // The event also reports other speakers' dialogs, so the pointer comparison picks out this
    // one.
    if (npc != nullptr && npc == proxy_.get())
        dialogs = proxy_->dialogs;
}

}  // namespace pelagic
