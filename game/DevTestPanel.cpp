/*
 * Gives development builds shortcuts into the running game by calling the same controllers that
 * play uses. MainConroller enables the component at wake-up; OnEnable then shows the buttons and
 * notes the next mission. Each action first looks up its controller and does without it when there
 * is none.
 */
#include "game/DevTestPanel.h"

#include "core/Sea.h"
#include "core/StaticData.h"
#include "engine/platform/DevBuild.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "game/MainConroller.h"
#include "quests/TaskController.h"
#include "ui/WinScreen.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(DevTestPanel)
void DevTestPanel::Reflect(engine::TypeBuilder<DevTestPanel>& r) {
    PEL_FIELD(r, panel);
    PEL_FIELD(r, gold_step);
    PEL_FIELD(r, win_reward);
    PEL_METHOD(r, AddGold);
    PEL_METHOD(r, AddGoldStep);
    PEL_METHOD(r, JumpToMission);
    PEL_METHOD(r, NextMission);
    PEL_METHOD(r, OpenWinScreen);
    PEL_METHOD(r, CompleteMission);
}

void DevTestPanel::OnEnable() {
    // Read once per enabling: on mission 4, NextMission jumps to 5.
    next_mission_ = StaticData::MissionLevel + 1;
    if (engine::GameObject* p = panel.get())
        p->SetActive(engine::DevBuild::IsDevelopment());
}

void DevTestPanel::OnDisable() {
    if (engine::GameObject* p = panel.get())
        p->SetActive(false);
}

void DevTestPanel::AddGold(int32_t amount) {
    if (MainConroller* game = MainConroller::Instance.get())
        game->RewardForHitItem(amount);
}

void DevTestPanel::JumpToMission(int32_t mission) {
    // Must be set before Restart, which saves it and reloads the scene; the other way round the
    // old mission would be saved.
    StaticData::MissionLevel = mission;
    if (MainConroller* game = MainConroller::Instance.get())
        game->Restart();  // saves, so the scene's start reads the new mission back
}

void DevTestPanel::OpenWinScreen() {
    if (MainConroller* game = MainConroller::Instance.get()) {
        if (WinScreen* win = game->win_screen.get())
            win->Show(win_reward);
    }
}

void DevTestPanel::CompleteMission() {
    if (TaskController* tasks = Sea::task_controller.get())
        tasks->CompleteMission();
}

}  // namespace pelagic
