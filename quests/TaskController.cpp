/*
 * Runs the main quest line: places the whale at the level's start, keeps a working copy of the
 * current step, counts deeds on it and points an arrow at its zone. SetTask loads a step and deed
 * handlers pass through Count to Progress, which raises OnCompleteSubtask at zero; SubtaskDone
 * then loads the next step or raises OnComplete. The zone is this object's own sphere collider,
 * and correct_zone, set by its trigger events, is shared by the counting rule and the arrow. Start
 * must have subscribed SubtaskDone before a step can advance.
 */
#include "quests/TaskController.h"

#include <utility>

#include "core/IWhale.h"
#include "core/Sea.h"
#include "core/StaticData.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "items/Food.h"
#include "items/ItemBehavoiur.h"
#include "items/Res.h"
#include "quests/DialogController.h"
#include "quests/MissionBox.h"
#include "quests/SideTasksController.h"
#include "ui/PopupInfo.h"

namespace pelagic {

namespace {

// Beyond this horizontal distance (units) the arrow points 30 degrees up instead of at the zone,
// so a far zone reads as "that way" and not as "down there".
constexpr float kArrowFlatDistance = 40.0f;
constexpr float kArrowFarPitch = -30.0f;

bool IsWhale(const engine::Collider* other) {
    return other != nullptr && other->CompareTag("Player");
}

}  // namespace

PEL_REGISTER_COMPONENT(TaskController)
void TaskController::Reflect(engine::TypeBuilder<TaskController>& r) {
    PEL_FIELD(r, tasks);
    PEL_FIELD(r, popup);
    PEL_FIELD(r, task_box);
    PEL_FIELD(r, arrow);
    PEL_FIELD(r, startPositions);
    PEL_METHOD(r, CompleteMission);
}

// Gives null for a level outside the list or an empty slot, and callers then leave the whale where
// it is.
engine::Transform* TaskController::StartPosition(int32_t level) const {
    if (level < 0 || level >= static_cast<int32_t>(startPositions.size()))
        return nullptr;
    engine::GameObject* start = startPositions[static_cast<size_t>(level)].get();
    return start != nullptr ? start->transform() : nullptr;
}

const MultiTask* TaskController::current_multitask() const {
    if (multiTask < 0 || multiTask >= static_cast<int32_t>(tasks.size()))
        return nullptr;
    return &tasks[static_cast<size_t>(multiTask)];
}

void TaskController::Init() {
    if (engine::Transform* start = StartPosition(StaticData::MissionLevel)) {
        if (IWhale* whale = Sea::whale.get())
            whale->transform()->SetPositionAndRotation(start->position(), start->rotation());
    }
    // The flag keeps a repeated Init from subscribing twice, which would count one talk as two.
    if (DialogController* dialogs = Sea::dialog_controller.get(); dialogs && !dialogs_heard_) {
        dialogs->DialogFinished.Subscribe(this, &TaskController::OnDialogFinished);
        dialogs_heard_ = true;
    }
}

void TaskController::Start() {
    OnCompleteSubtask.Subscribe(this, &TaskController::SubtaskDone);
}

void TaskController::OnDestroy() {
    OnCompleteSubtask.Unsubscribe(this, &TaskController::SubtaskDone);
    if (DialogController* dialogs = Sea::dialog_controller.get(); dialogs && dialogs_heard_)
        dialogs->DialogFinished.Unsubscribe(this, &TaskController::OnDialogFinished);
}

// Loads a step but does not write currentID; SubtaskDone advances that index before calling here,
// and another caller has to keep the two in step.
void TaskController::SetTask(int32_t mission, int32_t id) {
    multiTask = mission;
    const MultiTask* multi = current_multitask();
    // A mission with no steps ends up here too, since id 0 is not below a size of 0.
    if (multi == nullptr || id < 0 || id >= static_cast<int32_t>(multi->subtasks.size())) {
        // Past the authored missions: nothing to count, nothing to point at.
        current_task_.reset();
        total_req = 0;
        if (MissionBox* box = task_box.get())
            box->SetText("", true);
        if (engine::GameObject* a = arrow.get())
            a->SetActive(false);
        return;
    }
    current_task_ = multi->subtasks[static_cast<size_t>(id)].CopySubtask();
    // A reference is enough here: this function does not call Progress, so it does not itself move
    // on to another step while the reference is in use.
    SubTask& step = *current_task_;

    if (step.useStartPosition) {
        // The start is looked up by StaticData::MissionLevel, as in Init, and not by the mission
        // argument.
        engine::Transform* start = StartPosition(StaticData::MissionLevel);
        IWhale* whale = Sea::whale.get();
        if (start != nullptr && whale != nullptr)
            whale->transform()->SetPositionAndRotation(start->position(), start->rotation());
    }

    // The progress line keeps its last value until the first deed of this step.
    total_req = step.TotalReq();
    if (MissionBox* box = task_box.get())
        box->SetText(step.shortDescription, true);

    if (step.ZoneReq()) {
        if (auto* zone = gameObject()->GetComponent<engine::SphereCollider>())
            zone->radius = step.radius;
        // Moving this object moves both the trigger zone and the spot that PointArrow aims at.
        transform()->SetPosition(step.point->transform()->position());
        // Stopped first so that consecutive zone steps do not leave several loops switching the
        // same arrow.
        PEL_STOP_ROUTINE(cr_FollowDestination);
        PEL_START_ROUTINE(cr_FollowDestination);
        // Shown at once, because the routine waits a second before its first check. A step without
        // a zone leaves the arrow alone, and a routine still running from an earlier step hides it
        // at its next check.
        if (engine::GameObject* a = arrow.get())
            a->SetActive(true);
    }
    if (engine::GameObject* point = step.point.get())
        point->SetActive(true);

    step.setObjectsActiveForSubTask.SetActive(true);
    step.setObjectsInactiveForSubTask.SetActive(false);

    if (PopupInfo* info = popup.get())
        info->Show(step.description);
}

// Counts one deed if the current step asks for this kind. `zone_rule` says whether the deed must
// be done inside the zone; it has no effect on a step without one.
template <class Match>
void TaskController::Count(TaskAction kind, bool zone_rule, Match matches) {
    if (!current_task_ || current_task_->action_req != kind)
        return;
    const bool blocked = zone_rule && current_task_->ZoneReq() && !correct_zone;
    if (current_task_->CountDeed(blocked, std::move(matches)))
        Progress();
}

void TaskController::CountByKeys(TaskAction kind, const std::vector<std::string>& keys,
                                 bool zone_rule) {
    Count(kind, zone_rule, KeyIsOneOf(keys));
}

void TaskController::ItemEated(Food* obj) {
    if (obj != nullptr)
        CountByKeys(TaskAction::Eat, obj->task_keys, false);
}

void TaskController::CorpseEated(Food* creature) {
    if (creature != nullptr)
        CountByKeys(TaskAction::Eat, creature->task_keys, false);
}

// Kills and hits pass true and so count only inside the zone of a step that has one; eating,
// destroying, taking and talking pass false and count anywhere.
void TaskController::CreatureDied(Food* creature) {
    if (creature != nullptr)
        CountByKeys(TaskAction::Kill, creature->task_keys, true);
}

void TaskController::CreatureHit(Food* creature) {
    if (creature != nullptr)
        CountByKeys(TaskAction::Hit, creature->task_keys, true);
}

void TaskController::ItemHitted(ItemBehavoiur* obj) {
    if (obj != nullptr)
        CountByKeys(TaskAction::Destroy, obj->task_keys, false);
}

void TaskController::ResourceTaken(Res* res) {
    if (res == nullptr)
        return;
    // Copied: counting may run callbacks that destroy the resource's object.
    const std::string name = res->gameObject()->name;
    Count(TaskAction::Get, false, KeyWithin(name));
}

void TaskController::OnDialogFinished(NPC*, DialogType type, Dialog* dialog) {
    if (type != DialogType::Quest || dialog == nullptr)
        return;
    // Copied because KeyWithin refers to the text during the count, and the callbacks it sets off
    // may change the dialogs.
    const std::string key = dialog->key;
    Count(TaskAction::TalkTo, false, KeyWithin(key));
}

void TaskController::Progress() {
    if (!current_task_)
        return;
    // For a step asking for 4 with 1 left, the box gets 3 of 4. When nothing is left, the raise
    // may load the next step, so it stays last.
    const int32_t remaining = current_task_->TotalReq();
    if (MissionBox* box = task_box.get())
        box->SetProgress(total_req - remaining, total_req);
    if (remaining == 0)
        OnCompleteSubtask.Raise();
}

void TaskController::SubtaskDone() {
    if (!current_task_)
        return;
    current_task_->setObjectsInactiveAfterSubTask.SetActive(false);
    current_task_->setObjectsActiveAfterSubTask.SetActive(true);

    // In a mission of two steps, finishing the first makes this 1 and loads the second; finishing
    // that makes it 2, which is past the end, so the mission completes.
    currentID += 1;
    const MultiTask* multi = current_multitask();
    if (multi != nullptr && currentID < static_cast<int32_t>(multi->subtasks.size())) {
        SetTask(multiTask, currentID);
        return;
    }
    // The last step is still in current_task_ at this point, so listeners can read its reward.
    OnComplete.Raise();
    // The side line is cleared with the mission, unless a side quest is running: its line is
    // still the player's guide.
    if (MissionBox* box = task_box.get()) {
        const SideTasksController* side = Sea::sideTasks_controller.get();
        const SubTask* side_step = side != nullptr ? side->Current_task() : nullptr;
        box->SetText(side_step != nullptr ? side_step->shortDescription : std::string(), false);
    }
    // Reset after the listeners have run, so during OnComplete the index still equals the number
    // of steps.
    currentID = 0;
}

void TaskController::CompleteMission() {
    OnComplete.Raise();
    currentID = 0;
}

void TaskController::SetNewTarget(engine::Transform* target) {
    if (target == nullptr || !current_task_)
        return;
    // The target's position is taken once and not followed. The working copy's point then becomes
    // this object, so a step with a radius has a zone here even if it was authored without a
    // point.
    transform()->SetPosition(target->position());
    current_task_->point = gameObject();
}

void TaskController::OnTriggerEnter(engine::Collider* other) {
    if (!IsWhale(other))
        return;
    // Kept up to date whatever the step asks for; only a Reach step is completed by the entry
    // itself, without going through Progress.
    correct_zone = true;
    if (current_task_ && current_task_->action_req == TaskAction::Reach)
        OnCompleteSubtask.Raise();
}

void TaskController::OnTriggerExit(engine::Collider* other) {
    if (IsWhale(other))
        correct_zone = false;
}

void TaskController::Update() {
    if (current_task_ && current_task_->ZoneReq())
        PointArrow();
}

void TaskController::PointArrow() {
    engine::GameObject* a = arrow.get();
    if (a == nullptr)
        return;
    engine::Transform* t = a->transform();
    const engine::Vector3 centre = transform()->position();
    t->LookAt(centre);
    const engine::Vector3 from = t->position();
    const float dx = centre.x - from.x;
    const float dz = centre.z - from.z;
    // Squared lengths are compared, which avoids a square root. Offsets of 30 and 30 give 1800,
    // above 1600, so the pitch is fixed; 30 and 20 give 1300, and the arrow keeps pointing
    // straight at the zone.
    if (dx * dx + dz * dz > kArrowFlatDistance * kArrowFlatDistance) {
        const engine::Vector3 e = t->eulerAngles();
        t->SetEulerAngles({kArrowFarPitch, e.y, e.z});
    }
}

// Once a second, shows the arrow only while the step has a zone and the whale is outside it. The
// loop has no end of its own; SetTask stops it before starting a new one.
engine::Routine TaskController::cr_FollowDestination() {
    while (true) {
        co_await engine::WaitForSeconds{1.0f};
        if (engine::GameObject* a = arrow.get())
            a->SetActive(current_task_ && current_task_->ZoneReq() && !correct_zone);
    }
}

}  // namespace pelagic
