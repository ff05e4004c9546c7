/*
 * Fills the large item view and turns its buttons into inventory calls. ShowItemInfo stores the
 * entry's index, hides the grid and shows the panel; the use and drop handlers pass that index to
 * the live inventory and then close. Closing redraws the grid and swaps the two panels back. A
 * handle that is not set skips just its own step.
 */
#include "items/ItemInfoPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/InventoryController.h"
#include "ui/PopupInfo.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(ItemInfoPanel)
void ItemInfoPanel::Reflect(engine::TypeBuilder<ItemInfoPanel>& r) {
    PEL_FIELD(r, inventoryPanel);
    PEL_FIELD(r, itemCell);
    PEL_FIELD(r, itemIcon);
    PEL_FIELD(r, itemTitle);
    PEL_FIELD(r, itemAmount);
    PEL_FIELD(r, itemDescription);
    PEL_FIELD(r, useButton);
    PEL_FIELD(r, dropButton);
    PEL_FIELD(r, itemDescriptionPopup);
    PEL_METHOD(r, UseCurentItem);
    PEL_METHOD(r, RemoveCurentItem);
    PEL_METHOD(r, CloseItemInfoPanel);
}

void ItemInfoPanel::ShowItemInfo(ItemType itemType, const engine::Sprite* icon,
                                 const std::string& title, const std::string& description,
                                 int32_t amount, int32_t index) {
    if (engine::Image* image = itemIcon.get())
        image->SetOverrideSprite(icon);
    if (engine::Text* text = itemTitle.get())
        text->text = title;
    if (engine::Text* text = itemAmount.get())
        text->text = std::to_string(amount);
    if (engine::Text* text = itemDescription.get())
        text->text = description;
    // The use and drop handlers act on this index, so it must match the entry being displayed.
    indexInInventory = index;

    engine::Button* use = useButton.get();
    engine::Button* drop = dropButton.get();
    // The panel is reused for different items, so both buttons are switched on first; otherwise a
    // quest item's disabled buttons would carry over to the next food item.
    if (use != nullptr)
        use->interactable = true;
    if (drop != nullptr)
        drop->interactable = true;
    // Quest items can be neither used nor dropped, artifacts can only be dropped, and other
    // categories keep both buttons.
    if (itemType == ItemType::QUEST) {
        if (use != nullptr)
            use->interactable = false;
        if (drop != nullptr)
            drop->interactable = false;
    } else if (itemType == ItemType::ARTIFACT) {
        if (use != nullptr)
            use->interactable = false;
    }

    if (engine::GameObject* grid = inventoryPanel.get())
        grid->SetActive(false);
    gameObject()->SetActive(true);
    if (engine::Image* cell = itemCell.get()) {
        // The slot backgrounds belong to the inventory; without a live one the cell keeps its
        // earlier sprite.
        if (InventoryController* inventory = InventoryController::Instance.get()) {
            cell->sprite = itemType == ItemType::ARTIFACT ? inventory->artefactBGInventorySlot
                                                          : inventory->defaultBGInventorySlot;
        }
    }
}

// Fills just icon, title and description; the amount, the buttons, the stored index and the grid
// are left as they were.
void ItemInfoPanel::ShowFoundItem(const engine::Sprite* icon, const std::string& title,
                                  const std::string& description) {
    gameObject()->SetActive(true);
    if (engine::Image* image = itemIcon.get())
        image->SetOverrideSprite(icon);
    if (engine::Text* text = itemTitle.get())
        text->text = title;
    if (engine::Text* text = itemDescription.get())
        text->text = description;
}

void ItemInfoPanel::ShowItemName(const std::string& descrition) {
    if (PopupInfo* popup = itemDescriptionPopup.get())
        popup->Show(descrition);
}

void ItemInfoPanel::UseCurentItem() {
    if (InventoryController* inventory = InventoryController::Instance.get())
        inventory->UseItem(indexInInventory);
    CloseItemInfoPanel();
}

void ItemInfoPanel::RemoveCurentItem() {
    if (InventoryController* inventory = InventoryController::Instance.get()) {
        // Takes one unit: a count of 3 becomes 2, while a count of 1 removes the entry and later
        // entries move down one index. The stored index may then name another item, so the panel
        // closes afterwards.
        inventory->RemovePlayerItem(indexInInventory);
        inventory->ItemRemovedFromInventory();
    }
    CloseItemInfoPanel();
}

void ItemInfoPanel::CloseItemInfoPanel() {
    // Redraws the grid before it is shown again, so that it reflects a unit just used or dropped.
    if (InventoryController* inventory = InventoryController::Instance.get())
        inventory->InitInventory();
    if (engine::GameObject* grid = inventoryPanel.get())
        grid->SetActive(true);
    gameObject()->SetActive(false);
}

}  // namespace pelagic
