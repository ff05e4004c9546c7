// The main quest line: every mission's steps as authored, the current mission and step, the
// counting of the whale's deeds toward the step, the destination zone with its pointer arrow,
// the objects a step shows and hides, and the mission box's line. Completing a mission's last
// step raises OnComplete; what that pays and where the quest goes next is the scene
// controller's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/IMainQuest.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "quests/Dialog.h"
#include "quests/Task.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace pelagic {

class Food;
class ItemBehavoiur;
class MissionBox;
class NPC;
class PopupInfo;
class Res;

class TaskController final : public engine::Component, public IMainQuest {
    PEL_COMPONENT(TaskController)
public:
    // Entry k is the mission of mission level k; scene-set.
    std::vector<MultiTask> tasks;
    engine::Handle<PopupInfo> popup;           // scene-set; shows a step's long description
    engine::Handle<MissionBox> task_box;       // scene-set
    engine::Handle<engine::GameObject> arrow;  // scene-set; points the way to the zone
    // Entry k is where the whale starts mission level k (position and rotation); entries may be
    // none. Also where it comes back to life. Scene-set.
    std::vector<engine::Handle<engine::GameObject>> startPositions;

    engine::Event<TaskController> OnCompleteSubtask;  // the current step is done
    engine::Event<TaskController> OnComplete;         // the current mission is done

    int32_t currentID = 0;      // the current step within the mission
    int32_t total_req = 0;      // TotalReq of the step when it began
    bool correct_zone = false;  // the whale is inside the destination zone
    int32_t multiTask = 0;      // the current mission's index in tasks

    // Places the whale at the stored mission's start position and listens to the dialogs. The
    // scene controller connects the population's and the whale's deeds to the handlers below.
    void Init();
    // Begins step `id` of mission `mission`. A mission or step the list does not hold leaves
    // the quest line without a step.
    void SetTask(int32_t mission, int32_t id);
    void CompleteMission() override;
    void ItemEated(Food* obj) override;
    void ItemHitted(ItemBehavoiur* obj);
    // Moves the destination zone to `target` and makes the zone the step's point.
    void SetNewTarget(engine::Transform* target);

    // The working copy of the current step; null when there is none.
    const SubTask* Current_task() const { return current_task_ ? &*current_task_ : nullptr; }
    const MultiTask* current_multitask() const;
    // The start of mission level `level`; null when the list holds none for it.
    engine::Transform* StartPosition(int32_t level) const;

    // The deeds, connected by the scene controller: a creature died, its corpse was eaten, it
    // was hit; the whale took a resource.
    void CreatureDied(Food* creature);
    void CorpseEated(Food* creature);
    void CreatureHit(Food* creature);
    void ResourceTaken(Res* res);

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void OnDialogFinished(NPC* npc, DialogType type, Dialog* dialog);
    // The step-advance handler.
    void SubtaskDone();
    void Progress();
    // Counts one deed of `kind` for the first counter `matches` accepts.
    template <class Match>
    void Count(TaskAction kind, bool zone_rule, Match matches);
    void CountByKeys(TaskAction kind, const std::vector<std::string>& keys, bool zone_rule);
    void PointArrow();
    engine::Routine cr_FollowDestination();

    std::optional<SubTask> current_task_;
    bool dialogs_heard_ = false;
};

}  // namespace pelagic
