/*
 * Keeps the player's items as a list of typed stacks and draws them into the inventory grid.
 * InitInventory writes each entry's index and kind into its InventoryCell, and the cell hands them
 * back to UseItem or ShowItemInfo when pressed, so the grid has to be redrawn after the list
 * changes for the two to agree. Names, icons and item types come from the ResourceManager
 * catalogue, which may be absent. PlayerItemsHasBeenModified tells listeners of some list changes,
 * while using an item redraws the grid directly.
 */
#include "items/InventoryController.h"

#include <fmt/format.h>

#include <utility>

#include "core/Sea.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/InventoryCell.h"
#include "items/ItemInfoPanel.h"
#include "items/ResourceManager.h"
#include "ui/InGamePopup.h"

// The scene writes the starting list as an array of items; it becomes a list of its own records
// with room for exactly those entries, as a list built from a collection.
template <>
struct engine::FieldTraits<pelagic::ItemList> {
    using Items = std::vector<pelagic::Item>;
    static std::string Expected() { return FieldTraits<Items>::Expected(); }
    static void Load(pelagic::ItemList& out, const Json& j, LoadContext& ctx) {
        Items items;
        FieldTraits<Items>::Load(items, j, ctx);
        out = FromItems(items);
    }
    // Empty references are skipped, so the written array can be shorter than the list.
    static Json Dump(const pelagic::ItemList& list, const DumpContext& dc) {
        Items items;
        for (const pelagic::ItemRef& item : list) {
            if (item)
                items.push_back(*item);
        }
        return FieldTraits<Items>::Dump(items, dc);
    }
    // Each record is duplicated, because entries are shared pointers and a clone holding the same
    // ones would change the source's amounts. Empty entries stay empty, so indexes match, and
    // capacity and version are carried over too.
    static void Copy(const pelagic::ItemList& src, pelagic::ItemList& dst, const CloneContext&) {
        std::vector<pelagic::ItemRef> copies;
        for (const pelagic::ItemRef& item : src)
            copies.push_back(item ? std::make_shared<pelagic::Item>(*item) : nullptr);
        dst = pelagic::ItemList::Restore(std::move(copies), src.Capacity(), src.version());
    }
    static pelagic::ItemList FromItems(const Items& items) {
        std::vector<pelagic::ItemRef> refs;
        for (const pelagic::Item& item : items)
            refs.push_back(pelagic::MakeItem(item.amount, item.resType));
        return pelagic::ItemList::FromCollection(std::move(refs));
    }
};

namespace pelagic {

namespace {

std::string Describe(const Item& item) {
    return fmt::format("{} x{}", engine::EnumName(item.resType), item.amount);
}

ResourceManager* Catalogue() {
    return ResourceManager::Instance.get();
}

// The scene's whale comes first, then the live one; null when neither exists, which callers must
// check.
IWhale* Whale() {
    if (IWhale* player = Sea::whale.get())
        return player;
    return IWhale::live.get();
}

// Null when the cell has no child of that name; SetShown accepts that, other uses have to test it.
engine::GameObject* Child(engine::GameObject* cell, std::string_view name) {
    engine::Transform* child = cell->transform()->Find(name);
    return child != nullptr ? child->gameObject() : nullptr;
}

void SetShown(engine::GameObject* obj, bool shown) {
    if (obj != nullptr)
        obj->SetActive(shown);
}

// Seconds the floating line of eaten food shows.
constexpr float kFoodPopupSeconds = 1.0f;

}  // namespace

PEL_REGISTER_COMPONENT(InventoryController)
void InventoryController::Reflect(engine::TypeBuilder<InventoryController>& r) {
    PEL_FIELD(r, playerItems);
    PEL_FIELD(r, itemsGUI);
    PEL_FIELD(r, inventoryPanel);
    PEL_FIELD(r, itemPanel);
    PEL_FIELD(r, itemFoundPanel);
    PEL_FIELD(r, defaultBGInventorySlot);
    PEL_FIELD(r, artefactBGInventorySlot);
    PEL_METHOD(r, InitInventory);
    PEL_METHOD(r, OpenInventory);
    PEL_METHOD(r, CloseInventory);
    PEL_METHOD(r, UseItem);
    PEL_METHOD(r, RemovePlayerItem);
    PEL_METHOD(r, ItemRemovedFromInventory);
    PEL_METHOD(r, DeleteSideItems);
    PEL_METHOD(r, LoadInventory);
}

// Gives the first entry of the kind, or -1. Empty references are passed over, so a found index can
// be dereferenced.
int32_t InventoryController::IndexOf(ResType type) const {
    for (int32_t i = 0; i < playerItems.Count(); ++i) {
        const ItemRef& item = playerItems[i];
        if (item && item->resType == type)
            return i;
    }
    return -1;
}

void InventoryController::AddItem(const Item* item) {
    if (item == nullptr)
        return;
    AddItem(item->resType, item->amount);
}

// One kind normally fills one entry: adding 2 to a held stack of 3 makes it 5 and leaves the count
// of entries alone. Only a new entry raises PlayerItemsHasBeenModified. The entry limit is not
// tested here; HasRoomFor answers that for callers.
void InventoryController::AddItem(ResType resType, int32_t num) {
    const int32_t index = IndexOf(resType);
    if (index >= 0) {
        Item& held = *playerItems[index];
        held.amount += num;
        engine::Log::Debug("{} was added", Describe(held));
        return;
    }
    const Item added{num, resType};
    AddPlayerItem(added);
    engine::Log::Debug("{} was created and added", Describe(added));
}

// Appends a record of its own without looking for a stack to merge with; AddItem does that search
// first.
void InventoryController::AddPlayerItem(const Item& item) {
    playerItems.Add(MakeItem(item.amount, item.resType));
    PlayerItemsHasBeenModified.Raise();
}

// Takes one unit and drops the entry once nothing is left: an amount of 2 becomes 1 and stays, an
// amount of 1 becomes 0 and goes. An empty reference is dropped at once. The caller checks the
// index and decides how to announce the change, by event in RemovePlayerItem or by redraw in
// UseItem.
void InventoryController::RemoveUnitAt(int32_t index) {
    const ItemRef& item = playerItems[index];
    if (item)
        item->amount -= 1;
    if (!item || item->amount <= 0)
        playerItems.RemoveAt(index);
}

// Removes a single unit, not the whole stack; an index outside the list is ignored and raises
// nothing.
void InventoryController::RemovePlayerItem(int32_t index) {
    if (index < 0 || index >= playerItems.Count())
        return;
    RemoveUnitAt(index);
    PlayerItemsHasBeenModified.Raise();
}

void InventoryController::RemovePlayerItemOfType(ResType type) {
    const int32_t index = IndexOf(type);
    if (index < 0)
        return;
    RemovePlayerItem(index);
}

bool InventoryController::PlayerHaveItem(ResType type) const {
    return IndexOf(type) >= 0;
}

// Matches the enum's name exactly, including case, so an unknown name simply gives false.
bool InventoryController::PlayerHaveItem(std::string_view type) const {
    for (const ItemRef& item : playerItems) {
        if (item && engine::EnumName(item->resType) == type)
            return true;
    }
    return false;
}

// The list keeps ownership; the pointer should not be held across changes to it. Null also stands
// for an empty entry.
Item* InventoryController::GetPlayerItem(int32_t index) const {
    if (index < 0 || index >= playerItems.Count())
        return nullptr;
    return playerItems[index].get();
}

// The limit counts entries, not units, so a full inventory still takes more of a kind it holds,
// since AddItem merges it.
bool InventoryController::HasRoomFor(ResType type) const {
    return playerItems.Count() < MAX_ITEM_COUNT || PlayerHaveItem(type);
}

// Replaces the whole list and raises one event, however many entries differ.
void InventoryController::SetPlayerItems(ItemList newPlayerItems) {
    playerItems = std::move(newPlayerItems);
    PlayerItemsHasBeenModified.Raise();
}

void InventoryController::InitInventory() {
    ResourceManager* catalogue = Catalogue();
    for (size_t c = 0; c < itemsGUI.size(); ++c) {
        engine::Image* background = itemsGUI[c].get();
        // A missing cell is skipped but keeps its position, so the cells after it still show the
        // entry with their own index.
        if (background == nullptr)
            continue;
        const auto i = static_cast<int32_t>(c);
        engine::GameObject* cell = background->gameObject();
        engine::GameObject* icon = Child(cell, "Image");
        engine::GameObject* name = Child(cell, "Text");
        engine::GameObject* badge = Child(cell, "NumImg");
        // The amount's text sits on the badge's first child, which is found by position rather
        // than by name.
        engine::Transform* badge_child = badge != nullptr && badge->transform()->childCount() > 0
                                             ? badge->transform()->GetChild(0)
                                             : nullptr;
        engine::GameObject* count = badge_child != nullptr ? badge_child->gameObject() : nullptr;
        auto* press = cell->GetComponent<InventoryCell>();
        // Null both past the end of the list and for an empty entry, and either way the cell is
        // drawn empty. Entries beyond the last cell are not drawn.
        const Item* item = i < playerItems.Count() ? playerItems[i].get() : nullptr;
        if (item != nullptr) {
            SetShown(icon, true);
            SetShown(name, true);
            SetShown(badge, true);
            SetShown(count, true);
            const ResType kind = item->resType;
            if (icon != nullptr) {
                if (auto* image = icon->GetComponent<engine::Image>())
                    image->SetOverrideSprite(catalogue ? catalogue->GetResourceIcon(kind)
                                                       : nullptr);
            }
            const bool artifact =
                catalogue != nullptr && catalogue->GetResourceItemType(kind) == ItemType::ARTIFACT;
            background->sprite = artifact ? artefactBGInventorySlot : defaultBGInventorySlot;
            if (name != nullptr) {
                if (auto* text = name->GetComponent<engine::Text>()) {
                    const std::string* label =
                        catalogue ? catalogue->GetResourceName(kind) : nullptr;
                    // Cleared when the catalogue has no name, so the label of an item shown here
                    // earlier does not linger.
                    text->text = label != nullptr ? *label : std::string();
                }
            }
            if (count != nullptr) {
                if (auto* text = count->GetComponent<engine::Text>())
                    text->text = std::to_string(item->amount);
            }
            // These two values are what a press reports back, so they must be rewritten whenever
            // the cell shows another entry.
            if (press != nullptr) {
                press->itemInventoryIndex = i;
                press->resType = kind;
            }
            engine::Log::Debug("_id {}", i);
        } else {
            SetShown(icon, false);
            SetShown(name, false);
            SetShown(badge, false);
            SetShown(count, false);
            background->sprite = defaultBGInventorySlot;
            if (auto* button = cell->GetComponent<engine::Button>())
                button->onClick.RemoveAllListeners();
            // NONE makes the cell inert: UseItem and ShowItemInfo both return on it, so the index
            // left from an earlier item is not used.
            if (press != nullptr)
                press->resType = ResType::NONE;
        }
    }
}

void InventoryController::OpenInventory() {
    if (engine::GameObject* panel = inventoryPanel.get())
        panel->SetActive(true);
    InitInventory();
}

void InventoryController::CloseInventory() {
    // The item's info panel closes along with the grid, as it describes an entry picked there.
    if (ItemInfoPanel* info = itemPanel.get())
        info->gameObject()->SetActive(false);
    if (engine::GameObject* panel = inventoryPanel.get())
        panel->SetActive(false);
}

// The index picks a grid cell, and the cell then names the kind and the list entry. InitInventory
// gives both the same number. Only food is used up; another kind, or one the catalogue lacks,
// leaves the inventory as it was.
void InventoryController::UseItem(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= itemsGUI.size() || !itemsGUI[index])
        return;
    auto* cell = itemsGUI[index]->gameObject()->GetComponent<InventoryCell>();
    if (cell == nullptr || cell->resType == ResType::NONE)
        return;
    ResourceManager* catalogue = Catalogue();
    const ResourceItem* record =
        catalogue != nullptr ? catalogue->GetResourceItem(cell->resType) : nullptr;
    if (record == nullptr || record->itemType != ItemType::FOOD)
        return;

    engine::Log::Debug("Food's been consumed");
    IWhale* whale = Whale();
    // This condition guards the floating text alone; feeding below does not depend on the
    // controller.
    if (Sea::controller && whale != nullptr) {
        const float r1 = engine::Random::value();
        const float r2 = engine::Random::value();
        engine::Transform* t = whale->transform();
        // With random values from 0 to 1 the text lands up to 2 units along the whale's up axis
        // and at most 1 to either side. For example, 0.5 and 0.25 give 1 up and 0.5 against its
        // right axis.
        const engine::Vector3 point =
            t->position() + t->up() * (2.0f * r1) + t->right() * (2.0f * (r2 - 0.5f));
        InGamePopup::PopupMessage(
            point, engine::Color::white,
            fmt::format(fmt::runtime(kFoodUsedText), record->name, record->param),
            kFoodPopupSeconds);
    }
    FeedWhale(*record);

    const int32_t entry = cell->itemInventoryIndex;
    // Checked again because the cell remembers the list as last drawn, and it may have shrunk
    // since.
    if (entry >= 0 && entry < playerItems.Count())
        RemoveUnitAt(entry);
    // Redrawn at once, since removing the last unit drops an entry and the cells' indexes may no
    // longer fit.
    InitInventory();
}

// The whale eats a unit from the inventory: the record's amount goes to hunger and to health.
void InventoryController::FeedWhale(const ResourceItem& food) {
    if (IWhale* whale = Whale())
        whale->EatInventoryFood(food);
}

void InventoryController::ShowItemInfo(ResType resType, int32_t index) {
    if (resType == ResType::NONE)
        return;
    ItemInfoPanel* panel = itemPanel.get();
    if (panel == nullptr)
        return;
    ResourceManager* catalogue = Catalogue();
    const ResourceItem* record = catalogue ? catalogue->GetResourceItem(resType) : nullptr;
    const Item* item = GetPlayerItem(index);
    // Without a catalogue record the panel gets the RESOURCE type, no icon and empty texts; an
    // index outside the list gives an amount of 0. The index goes along so the panel knows which
    // entry it shows.
    panel->ShowItemInfo(record ? record->itemType : ItemType::RESOURCE,
                        record ? record->icon.get() : nullptr, record ? record->name : "",
                        record ? record->description : "", item ? item->amount : 0, index);
}

// Uses the found-item panel, not the info panel of the grid; an unknown name is passed as empty
// text.
void InventoryController::ShowItemName(ResType res) {
    if (res == ResType::NONE)
        return;
    ResourceManager* catalogue = Catalogue();
    const std::string* name = catalogue ? catalogue->GetResourceName(res) : nullptr;
    if (ItemInfoPanel* panel = itemFoundPanel.get())
        panel->ShowItemName(name != nullptr ? *name : std::string());
}

void InventoryController::ShowFoundItem(ResType res) {
    if (res == ResType::NONE)
        return;
    ItemInfoPanel* panel = itemFoundPanel.get();
    if (panel == nullptr)
        return;
    ResourceManager* catalogue = Catalogue();
    const ResourceItem* record = catalogue ? catalogue->GetResourceItem(res) : nullptr;
    panel->ShowFoundItem(record ? record->icon.get() : nullptr, record ? record->name : "",
                         record ? record->description : "");
}

// Only raises the event; the list is untouched.
void InventoryController::ItemRemovedFromInventory() {
    ItemRemoved.Raise();
}

// Rebuilds the list from stored amounts, one key per catalogue record, so entries follow the
// catalogue's order. The old list is dropped first, and without a catalogue it stays empty, as
// there are no keys to read.
void InventoryController::LoadInventory() {
    engine::Log::Warning("Loading playerItems...");
    playerItems = ItemList();
    ResourceManager* catalogue = Catalogue();
    if (catalogue == nullptr)
        return;
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    for (const ResourceItem& record : catalogue->resources) {
        const int32_t amount = store.GetInt(record.idKey, 0);
        // An absent key reads as 0 and makes no entry; a stored 3 makes a stack of 3. AddItem
        // merges records that share a kind and raises the event for each new entry.
        if (amount > 0)
            AddItem(record.resType, amount);
    }
}

}  // namespace pelagic
