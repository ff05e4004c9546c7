// The main-menu window the whale's avatar button opens: tabs for the statistics, the map, the
// upgrade shop and the inventory over a blocker that keeps taps off the HUD, with the game
// paused while it is open. Each tab's button shows its page here and then asks the page's own
// component to refresh it (scene wiring: StatisticBox.Show, UpgradeBox.Show, OpenInventory).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace pelagic {

class MainMenuWindow final : public engine::Component {
    PEL_COMPONENT(MainMenuWindow)
public:
    engine::Handle<engine::GameObject> window;  // the window with its blocker; scene-set
    // The tabs' pages in tab order (statistics, map, upgrades, inventory); scene-set. The shop
    // and the inventory are the items' own panels.
    std::vector<engine::Handle<engine::GameObject>> pages;
    // The tab buttons in the same order, drawn highlighted while their page shows; optional.
    std::vector<engine::Handle<engine::GameObject>> tabs;
    // Buttons of canvases drawn above the window (the items' Shop and Bag shortcuts), hidden
    // while it is open so the blocker is not the only thing between them and a tap; optional.
    std::vector<engine::Handle<engine::GameObject>> covered;

    // The avatar button: opens the window on the statistics tab and pauses the game.
    void Open();
    // Shows page `tab` and hides the others.
    void ShowTab(int32_t tab);
    // Hides the window and every page; the game goes on.
    void Close();

    bool isOpen() const;
    // The tab shown last, -1 before any.
    int32_t currentTab() const { return current_tab_; }

private:
    void ShowCovered(bool shown);

    int32_t current_tab_ = -1;
};

}  // namespace pelagic
