#include "ui/MenuController.h"

#include "core/PlayerSettings.h"
#include "core/StaticData.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(MenuController)
void MenuController::Reflect(engine::TypeBuilder<MenuController>& r) {
    PEL_FIELD(r, areYouShure);
    PEL_METHOD(r, NewGameButton);
    PEL_METHOD(r, NewGame);
    PEL_METHOD(r, LoadGame);
    PEL_METHOD(r, LoadLevel);
    PEL_METHOD(r, ClearData);
    PEL_METHOD(r, CloseAreYouShure);
}

void MenuController::NewGameButton() {
    if (engine::KeyValueStore::Default().GetInt("TutorialCompleted", 0) != 0) {
        if (engine::GameObject* panel = areYouShure.get())
            panel->SetActive(true);
        return;
    }
    NewGame();
}

void MenuController::NewGame() {
    ClearData();
    engine::Scene::Get().LoadScene("intro");
}

void MenuController::ClearData() {
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    const int32_t tutorial = store.GetInt("TutorialCompleted", 0);
    PlayerSettings::DeleteProgressKeeping(store);
    store.SetInt("TutorialCompleted", tutorial);
    if (auto flushed = store.Flush(); !flushed)
        engine::Log::Error("the progress could not be cleared: {}", flushed.error());
}

void MenuController::LoadGame() {
    engine::Scene::Get().LoadScene("game");
}

void MenuController::LoadLevel(int32_t lvl) {
    // The game scene's start reloads the progress from the store, so the chosen mission goes
    // into the store as well; without a saved game there is no progress to move and the game
    // starts as a first game does.
    StaticData::MissionLevel = lvl;
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    if (store.HasKey("GoldCurrent")) {
        store.SetInt("MissionLevel", lvl);
        if (auto flushed = store.Flush(); !flushed)
            engine::Log::Error("the chosen mission could not be stored: {}", flushed.error());
    }
    LoadGame();
}

void MenuController::CloseAreYouShure() {
    if (engine::GameObject* panel = areYouShure.get())
        panel->SetActive(false);
}

}  // namespace pelagic
