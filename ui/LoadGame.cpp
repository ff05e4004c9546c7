/*
 * Enables or disables the Button on its own object from the stored tutorial flag, read again at
 * each enable. A missing flag reads as 0, which disables it.
 */
#include "ui/LoadGame.h"

#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Button.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(LoadGame)
void LoadGame::Reflect(engine::TypeBuilder<LoadGame>&) {}

void LoadGame::OnEnable() {
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->interactable = engine::KeyValueStore::Default().GetInt("TutorialCompleted", 0) == 1;
}

}  // namespace pelagic
