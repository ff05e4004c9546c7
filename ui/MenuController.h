// The menu scene's buttons: a new game (asking first when a played game would be lost), continue,
// a jump to a chosen mission, and clearing the progress.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace pelagic {

class MenuController final : public engine::Component {
    PEL_COMPONENT(MenuController)
public:
    // The confirmation panel shown before a new game overwrites a played one; scene-set.
    engine::Handle<engine::GameObject> areYouShure;

    // The new-game control: asks first once the tutorial has been completed.
    void NewGameButton();
    // Clears the progress (keeping "TutorialCompleted" and the player's settings) and loads the
    // intro: the confirmation panel's accept control.
    void NewGame();
    // The continue control: loads the game scene.
    void LoadGame();
    // Starts the game scene at mission `lvl` of the saved game (the stored mission is replaced,
    // so the game scene's start reads it back).
    void LoadLevel(int32_t lvl);
    // NewGame without leaving the menu.
    void ClearData();
    // The confirmation panel's cancel control.
    void CloseAreYouShure();
};

}  // namespace pelagic
