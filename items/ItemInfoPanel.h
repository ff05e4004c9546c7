// The large view of one inventory item: icon, name, count and description, with use and drop
// controls that the item's category allows. The same panel type names a resource the whale has
// found, through its short-lived popup.
#pragma once

#include <cstdint>
#include <string>

#include "core/ResType.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace pelagic {

class PopupInfo;

class ItemInfoPanel final : public engine::Component {
    PEL_COMPONENT(ItemInfoPanel)
public:
    engine::Handle<engine::GameObject> inventoryPanel;  // the grid, hidden while this shows
    engine::Handle<engine::Image> itemCell;             // background of the large cell
    engine::Handle<engine::Image> itemIcon;
    engine::Handle<engine::Text> itemTitle;
    engine::Handle<engine::Text> itemAmount;
    engine::Handle<engine::Text> itemDescription;
    engine::Handle<engine::Button> useButton;
    engine::Handle<engine::Button> dropButton;
    engine::Handle<PopupInfo> itemDescriptionPopup;
    int32_t indexInInventory = 0;  // entry shown

    void ShowItemInfo(ItemType itemType, const engine::Sprite* icon, const std::string& title,
                      const std::string& description, int32_t amount, int32_t index);
    void ShowFoundItem(const engine::Sprite* icon, const std::string& title,
                       const std::string& description);
    void ShowItemName(const std::string& descrition);

    void UseCurentItem();
    void RemoveCurentItem();
    void CloseItemInfoPanel();
};

}  // namespace pelagic
