// What the whale carries: an ordered list of entries, at most one per kind, each with a count.
// Answers queries about it, adds and removes units, draws it into the grid of the inventory
// panel and opens the info panel of a cell. Only food can be used; dropping destroys a unit.
// The progress store saves this list into the inventory file and hands a loaded one back.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ResType.h"
#include "core/StaticData.h"
#include "core/save/ItemList.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
}

namespace pelagic {

class ItemInfoPanel;
struct ResourceItem;

class InventoryController final : public engine::Component, public IPlayerItems {
    PEL_COMPONENT(InventoryController)
public:
    // Distinct entries the take button allows.
    static constexpr int32_t MAX_ITEM_COUNT = 12;
    // The live inventory; set by the game scene controller when the scene wakes.
    static inline engine::Handle<InventoryController> Instance;

    // The entries in the order they were first added: from the scene, then the loaded list.
    ItemList playerItems;
    std::vector<engine::Handle<engine::Image>> itemsGUI;  // the grid cells, in display order
    engine::Handle<engine::GameObject> inventoryPanel;    // the grid panel the HUD opens
    engine::Handle<ItemInfoPanel> itemPanel;              // opened from a cell
    engine::Handle<ItemInfoPanel> itemFoundPanel;         // names a resource the whale found
    engine::AssetRef<engine::Sprite> defaultBGInventorySlot;
    engine::AssetRef<engine::Sprite> artefactBGInventorySlot;

    // Raised when an entry is appended, a unit is removed through RemovePlayerItem or
    // RemovePlayerItemOfType, and when the whole list is replaced.
    engine::Event<InventoryController> PlayerItemsHasBeenModified;
    // Raised when the player drops a unit from the info panel.
    engine::Event<InventoryController> ItemRemoved;

    // Adds the units to the entry of that kind, or appends a new entry. Null is ignored.
    void AddItem(const Item* item);
    void AddItem(ResType resType, int32_t num);
    // Appends a copy of `item` as a new entry.
    void AddPlayerItem(const Item& item);
    // One unit less of entry `index`; the entry goes at 0. Out-of-range indexes are ignored.
    void RemovePlayerItem(int32_t index);
    // One unit less of the first entry of the kind; nothing when none is held.
    void RemovePlayerItemOfType(ResType type);
    bool PlayerHaveItem(ResType type) const;
    bool ItemInInventory(ResType type) const { return PlayerHaveItem(type); }
    // By the kind's member name ("QuestRope").
    bool PlayerHaveItem(std::string_view type) const;
    // Null when `index` is not an entry.
    Item* GetPlayerItem(int32_t index) const;
    // The take rule: room for a new kind below MAX_ITEM_COUNT entries, or more of a held kind.
    bool HasRoomFor(ResType type) const;

    ItemList& GetPlayerItems() override { return playerItems; }
    void SetPlayerItems(ItemList newPlayerItems) override;

    // Redraws the grid from the list.
    void InitInventory();
    // The HUD's bag button: the grid panel shown and redrawn; and closed with its info panel.
    void OpenInventory();
    void CloseInventory();
    // Uses the item shown in cell `index`: only food is eaten.
    void UseItem(int32_t index);
    void ShowItemInfo(ResType resType, int32_t index);
    // The found panel: the kind's name in its popup, or the panel with icon, name and text.
    void ShowItemName(ResType res);
    void ShowFoundItem(ResType res);
    void ItemRemovedFromInventory();
    void DeleteSideItems() {}
    // Rebuilds the list from one integer key per catalogue record (named by its idKey).
    void LoadInventory();

    // Text of the floating line shown when food is eaten from the inventory.
    static constexpr const char* kFoodUsedText = "{0} \n Food +{1}";

private:
    // Index of the first entry of the kind, or -1.
    int32_t IndexOf(ResType type) const;
    void RemoveUnitAt(int32_t index);
    void FeedWhale(const ResourceItem& food);
};

}  // namespace pelagic
