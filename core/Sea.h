// The sea's handles: the whale, the water, the day-night cycle, the popups, the dialogs, the pool,
// the gold counter and the quest lines of the game scene. The scene controller fills them first
// thing at its wake-up and empties them when it is destroyed, so outside the game scene (and in
// scenes without a controller) every one reads as none. Subsystems read the sea through these
// instead of knowing the controller, which sits above all of them.
#pragma once

#include "core/IMainQuest.h"
#include "core/IWhale.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine {
class Component;
class Text;
}  // namespace engine

namespace pelagic {

class DayNightController;
class DialogController;
class MonoPull;
class PopupInfo;
class SideTasksController;
class TaskController;

struct Sea {
    // The controller that filled the handles; none when there is no game scene controller.
    static inline engine::Handle<engine::Component> controller;

    static inline engine::Handle<IWhale> whale;              // the whale set in the scene
    static inline engine::Handle<engine::GameObject> water;  // its height is the surface
    static inline engine::Handle<DayNightController> dayNight_controller;
    static inline engine::Handle<PopupInfo> popup;  // the general message popup
    static inline engine::Handle<DialogController> dialog_controller;
    static inline engine::Handle<MonoPull> pull;      // the object pool
    static inline engine::Handle<engine::Text> gold;  // the HUD gold counter
    static inline engine::Handle<engine::GameObject> lose_screen;
    // The main and side quest lines, once the scene carries them.
    static inline engine::Handle<TaskController> task_controller;
    static inline engine::Handle<SideTasksController> sideTasks_controller;
    // The main quest line as the folders below it see it.
    static inline engine::Handle<IMainQuest> main_quest;

    static engine::GameObject* Water() { return water.get(); }

    // The game's pause: time scale 0. Play: time scale 1 and the gold counter refreshed.
    static void Pause();
    static void Play();
    // Shows GoldCurrent in the HUD gold counter, when there is one.
    static void ShowGold();

    // Forgets every handle (the controller's destruction, a fresh test).
    static void Clear() {
        controller.Reset();
        whale.Reset();
        water.Reset();
        dayNight_controller.Reset();
        popup.Reset();
        dialog_controller.Reset();
        pull.Reset();
        gold.Reset();
        lose_screen.Reset();
        task_controller.Reset();
        sideTasks_controller.Reset();
        main_quest.Reset();
    }
};

}  // namespace pelagic
