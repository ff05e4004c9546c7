// The side quests: optional quests picked up from givers in the sea, one at a time, run step by
// step beside the main quest line on the mission box's side line. They count the same deeds as
// the main line, inside their zone when a step has one, and also deliveries (Bring) and
// side-quest talks and offers. A side quest is never stored: leaving the game scene loses it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "quests/Dialog.h"
#include "quests/Task.h"

namespace engine {
class Collider;
}

namespace pelagic {

class Food;
class ItemBehavoiur;
class MissionBox;
class NPC;
class PopupInfo;
class Res;

class SideTasksController final : public engine::Component {
    PEL_COMPONENT(SideTasksController)
public:
    engine::Handle<engine::GameObject> sideQuestObjects;  // scene-set; parent of the givers
    std::vector<MultiTask> tasks;         // scene-set; a giver names one by its index
    engine::Handle<PopupInfo> popup;      // scene-set; shows a step's long description
    engine::Handle<MissionBox> task_box;  // scene-set

    engine::Event<SideTasksController> OnCompleteSubtask;  // the current side step is done
    engine::Event<SideTasksController> OnComplete;         // the current side quest is done

    // The givers' markers (WatchDistance components under sideQuestObjects), found by Init.
    std::vector<engine::Handle<engine::Component>> marks;
    int32_t total_req = 0;
    bool correct_zone = false;                         // the whale is inside the side-quest zone
    int32_t multiTask = 0;                             // the running side quest's index in tasks
    engine::Handle<engine::GameObject> taskContainer;  // the giver's clone for this run, or none

    // Finds the markers and listens to the dialogs. The scene controller connects the
    // population's and the whale's deeds to the handlers below.
    void Init();
    void SetTask(int32_t quest, int32_t id, engine::GameObject* container);
    // Every giver's marker shown (and watching the whale) or hidden.
    void TaskIndicator(bool enable);
    void ItemEated(Food* obj);
    void ItemHitted(ItemBehavoiur* obj);
    void CompleteMission();

    // The working copy of the running side step; null when no side quest runs.
    const SubTask* Current_task() const { return current_task_ ? &*current_task_ : nullptr; }
    int32_t CurrentID() const { return currentID_; }
    const MultiTask* current_multitask() const;

    void CreatureDied(Food* creature);
    void CorpseEated(Food* creature);
    void CreatureHit(Food* creature);
    void ResourceTaken(Res* res);

private:
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void OnDialogFinished(NPC* npc, DialogType type, Dialog* dialog);
    void OnOkPressed(NPC* npc, DialogType type, Dialog* dialog);
    void OnCancelPressed(NPC* npc, DialogType type, Dialog* dialog);
    void CountTalk(const Dialog* dialog);
    void SubtaskDone();
    void Progress();
    template <class Match>
    void Count(TaskAction kind, Match matches);
    template <class Match>
    void Count(TaskAction kind, TaskAction other_kind, Match matches);
    void CountByKeys(TaskAction kind, const std::vector<std::string>& keys);

    std::optional<SubTask> current_task_;
    int32_t currentID_ = 0;
    bool dialogs_heard_ = false;
};

}  // namespace pelagic
