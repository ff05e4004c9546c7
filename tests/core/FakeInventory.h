// A stand-in for the game's inventory: holds the list the progress store saves and counts the
// lists handed back to it.
#pragma once

#include "core/StaticData.h"
#include "engine/scene/Component.h"

namespace pelagic::testing {

class FakeInventory final : public engine::Component, public IPlayerItems {
    PEL_COMPONENT(FakeInventory)
public:
    ItemList playerItems;
    int set_calls = 0;

    ItemList& GetPlayerItems() override { return playerItems; }
    void SetPlayerItems(ItemList newPlayerItems) override {
        playerItems = std::move(newPlayerItems);
        ++set_calls;
    }

    // A fresh object carrying the inventory, registered with the progress store.
    static FakeInventory* CreateRegistered();
};

}  // namespace pelagic::testing
