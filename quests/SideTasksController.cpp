/*
 * Counts the player's deeds against a working copy of the current side-quest step and moves to the
 * next step when the counters reach zero. SetTask makes the copy and moves this object's sphere
 * collider to the step's zone. Deed handlers and dialog events go through Count to Progress, which
 * raises OnCompleteSubtask; SubtaskDone then calls SetTask again or ends the quest with
 * OnComplete. These events run inside the call that counted the deed, so the current step may be
 * replaced or gone when Count returns. Init must run before dialogs can count.
 */
#include "quests/SideTasksController.h"

#include <utility>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/Sea.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "items/Food.h"
#include "items/ItemBehavoiur.h"
#include "items/Res.h"
#include "quests/DialogController.h"
#include "quests/MissionBox.h"
#include "ui/PopupInfo.h"

namespace pelagic {

namespace {

bool IsWhale(const engine::Collider* other) {
    return other != nullptr && other->CompareTag("Player");
}

// The givers' markers are the creatures' distance watchers; found by type name, since the
// creatures sit above the quests.
constexpr const char* kMarkerType = "WatchDistance";

// Walks the tree depth first and takes at most one marker from each object, the parent's before
// its children's.
void CollectMarks(engine::Transform* t, std::vector<engine::Handle<engine::Component>>& out) {
    if (engine::Component* mark = t->gameObject()->GetComponent(kMarkerType))
        out.emplace_back(mark);
    for (int i = 0; i < t->childCount(); ++i)
        CollectMarks(t->GetChild(i), out);
}

}  // namespace

PEL_REGISTER_COMPONENT(SideTasksController)
void SideTasksController::Reflect(engine::TypeBuilder<SideTasksController>& r) {
    PEL_FIELD(r, sideQuestObjects);
    PEL_FIELD(r, tasks);
    PEL_FIELD(r, popup);
    PEL_FIELD(r, task_box);
    PEL_METHOD(r, CompleteMission);
}

void SideTasksController::Awake() {
    current_task_.reset();
    // SubtaskDone is itself a listener, so raising OnCompleteSubtask is what moves the quest on;
    // without this subscription a finished step would stay current.
    OnCompleteSubtask.Subscribe(this, &SideTasksController::SubtaskDone);
}

void SideTasksController::OnDestroy() {
    OnCompleteSubtask.Unsubscribe(this, &SideTasksController::SubtaskDone);
    DialogController* dialogs = Sea::dialog_controller.get();
    // The dialog events are dropped only if Init really subscribed to them.
    if (dialogs == nullptr || !dialogs_heard_)
        return;
    dialogs->DialogFinished.Unsubscribe(this, &SideTasksController::OnDialogFinished);
    dialogs->OkPressed.Unsubscribe(this, &SideTasksController::OnOkPressed);
    dialogs->CancelPressed.Unsubscribe(this, &SideTasksController::OnCancelPressed);
}

// May be called again: the marker list is rebuilt from scratch, while dialogs_heard_ keeps the
// dialog handlers from being subscribed twice and counting one talk as two.
void SideTasksController::Init() {
    marks.clear();
    if (engine::GameObject* givers = sideQuestObjects.get())
        for (int i = 0; i < givers->transform()->childCount(); ++i)
            CollectMarks(givers->transform()->GetChild(i), marks);
    DialogController* dialogs = Sea::dialog_controller.get();
    if (dialogs == nullptr || dialogs_heard_)
        return;
    dialogs->DialogFinished.Subscribe(this, &SideTasksController::OnDialogFinished);
    dialogs->OkPressed.Subscribe(this, &SideTasksController::OnOkPressed);
    dialogs->CancelPressed.Subscribe(this, &SideTasksController::OnCancelPressed);
    dialogs_heard_ = true;
}

// Returns null when multiTask is outside tasks. The pointer leads into the tasks vector, so it
// must not be kept across a change to that vector.
const MultiTask* SideTasksController::current_multitask() const {
    if (multiTask < 0 || multiTask >= static_cast<int32_t>(tasks.size()))
        return nullptr;
    return &tasks[static_cast<size_t>(multiTask)];
}

// Begins step `id` of side quest `quest`. An index out of range leaves no step running. A step
// whose counters already add up to 0 finishes inside this call, which then runs SubtaskDone and
// possibly SetTask for the following step.
void SideTasksController::SetTask(int32_t quest, int32_t id, engine::GameObject* container) {
    multiTask = quest;
    taskContainer = container;
    const MultiTask* multi = current_multitask();
    if (multi == nullptr || id < 0 || id >= static_cast<int32_t>(multi->subtasks.size())) {
        current_task_.reset();
        return;
    }
    currentID_ = id;
    current_task_ = multi->subtasks[static_cast<size_t>(id)].CopySubtask();
    // Held as a value: Progress below may already move on to the next step.
    const SubTask step = *current_task_;

    total_req = step.TotalReq();
    if (MissionBox* box = task_box.get())
        box->SetText(step.shortDescription, false);

    // The zone is this object's own collider, resized and moved onto the step's point. ZoneReq has
    // already checked that the point exists, so it is used here without another test.
    if (step.ZoneReq()) {
        if (auto* zone = gameObject()->GetComponent<engine::SphereCollider>())
            zone->radius = step.radius;
        transform()->SetPosition(step.point->transform()->position());
    }
    if (engine::GameObject* point = step.point.get())
        point->SetActive(true);
    step.setObjectsActiveForSubTask.SetActive(true);
    step.setObjectsInactiveForSubTask.SetActive(false);
    if (PopupInfo* info = popup.get())
        info->Show(step.description);

    // Last, so that a step done as it begins has shown everything of its own first.
    if (step.action_req == TaskAction::Reach) {
        // A Reach step is finished by OnTriggerEnter. Calling Progress for one without counters
        // would find 0 remaining and complete it before the whale had moved.
        if (MissionBox* box = task_box.get())
            box->HideProgress();
    } else {
        Progress();
    }
}

void SideTasksController::TaskIndicator(bool enable) {
    // The handles may outlive their markers, so dead ones are skipped. A marker's first child is
    // switched together with the component.
    for (const engine::Handle<engine::Component>& handle : marks) {
        engine::Component* mark = handle.get();
        if (mark == nullptr)
            continue;
        mark->SetEnabled(enable);
        engine::Transform* t = mark->transform();
        if (t->childCount() > 0)
            t->GetChild(0)->gameObject()->SetActive(enable);
    }
}

template <class Match>
void SideTasksController::Count(TaskAction kind, Match matches) {
    Count(kind, kind, std::move(matches));
}

// Takes a deed that may serve either of two kinds of step. For a step that needs 2 of a key inside
// a zone, a matching deed outside leaves the counter at 2, and one inside drops it to 1 and calls
// Progress.
template <class Match>
void SideTasksController::Count(TaskAction kind, TaskAction other_kind, Match matches) {
    if (!current_task_)
        return;
    const TaskAction action = current_task_->action_req;
    if (action != kind && action != other_kind)
        return;
    // Unlike the main line, every side-quest deed must be done inside the step's zone.
    if (current_task_->CountDeed(current_task_->ZoneReq() && !correct_zone, std::move(matches)))
        Progress();
}

void SideTasksController::CountByKeys(TaskAction kind, const std::vector<std::string>& keys) {
    Count(kind, KeyIsOneOf(keys));
}

void SideTasksController::ItemEated(Food* obj) {
    if (obj != nullptr)
        CountByKeys(TaskAction::Eat, obj->task_keys);
}

// A corpse counts as Eat, just like an item, so one Eat step can be filled from both sources.
void SideTasksController::CorpseEated(Food* creature) {
    if (creature != nullptr)
        CountByKeys(TaskAction::Eat, creature->task_keys);
}

void SideTasksController::CreatureDied(Food* creature) {
    if (creature != nullptr)
        CountByKeys(TaskAction::Kill, creature->task_keys);
}

void SideTasksController::CreatureHit(Food* creature) {
    if (creature != nullptr)
        CountByKeys(TaskAction::Hit, creature->task_keys);
}

void SideTasksController::ItemHitted(ItemBehavoiur* obj) {
    if (obj != nullptr)
        CountByKeys(TaskAction::Destroy, obj->task_keys);
}

void SideTasksController::ResourceTaken(Res* res) {
    if (res == nullptr)
        return;
    // KeyWithin keeps a reference to the text it searches, so the name is held in a local copy
    // that lasts through Count, even if a callback destroys the resource.
    const std::string name = res->gameObject()->name;
    Count(TaskAction::Get, KeyWithin(name));
}

void SideTasksController::CountTalk(const Dialog* dialog) {
    if (dialog == nullptr)
        return;
    const std::string key = dialog->key;
    // One finished talk can serve a TalkTo or a DialogFollow step, whichever is current.
    Count(TaskAction::TalkTo, TaskAction::DialogFollow, KeyWithin(key));
}

void SideTasksController::OnDialogFinished(NPC*, DialogType type, Dialog* dialog) {
    if (type == DialogType::SideQuest) {
        CountTalk(dialog);
    } else if (type == DialogType::Reaction && dialog != nullptr) {
        // A delivery: the whale gave the character its wanted item and read the answer.
        const std::string key = dialog->key;
        Count(TaskAction::Bring, KeyWithin(key));
    }
}

// Accepting an offer counts as the talk itself, through the same path as a finished side-quest
// dialog.
void SideTasksController::OnOkPressed(NPC*, DialogType type, Dialog* dialog) {
    if (type == DialogType::SideQuest)
        CountTalk(dialog);
}

// Declining the offer still moves the quest on, for nothing.
void SideTasksController::OnCancelPressed(NPC* npc, DialogType type, Dialog* dialog) {
    if (!current_task_)
        return;
    // Cleared before the talk is counted, because counting may finish the quest and raise
    // OnComplete in the same call. Only the working copy changes; the authored reward in tasks
    // stays.
    current_task_->reward = 0;
    OnOkPressed(npc, type, dialog);
}

void SideTasksController::Progress() {
    if (!current_task_)
        return;
    // The counters hold what is still needed, so the amount done is the difference: with total_req
    // 5 and 3 remaining, the box gets 2 of 5.
    const int32_t remaining = current_task_->TotalReq();
    if (MissionBox* box = task_box.get())
        box->SetProgress(total_req - remaining, total_req);
    if (remaining != 0)
        return;
    // The first counter's key stands for the whole step, and a step without counters sends an
    // empty key. It is read before the raise below, which may replace current_task_.
    const std::string key = current_task_->task_keys_values.empty()
                                ? std::string()
                                : current_task_->task_keys_values.front().task_key;
    Messenger<std::string>::Broadcast(GameEvents::SUBTASK_COMPLETED, key,
                                      MessengerMode::DONT_REQUIRE_LISTENER);
    OnCompleteSubtask.Raise();
}

void SideTasksController::SubtaskDone() {
    if (!current_task_)
        return;
    current_task_->setObjectsInactiveAfterSubTask.SetActive(false);
    current_task_->setObjectsActiveAfterSubTask.SetActive(true);

    // With three steps, finishing index 1 gives next 2 and starts the last one; finishing index 2
    // gives 3, which is not below 3, so the quest ends.
    const int32_t next = currentID_ + 1;
    const MultiTask* multi = current_multitask();
    if (multi != nullptr && next < static_cast<int32_t>(multi->subtasks.size())) {
        currentID_ = next;
        SetTask(multiTask, next, taskContainer.get());
        return;
    }
    if (engine::GameObject* container = taskContainer.get())
        engine::Destroy(container);
    taskContainer.Reset();
    // The reward is read from the last step, still current.
    OnComplete.Raise();
    // The clearing from here on runs after the OnComplete listeners, so a step that a listener
    // started directly through SetTask would be wiped by it.
    TaskIndicator(true);
    if (MissionBox* box = task_box.get())
        box->SetText("", false);
    transform()->SetPosition(engine::Vector3::zero);
    currentID_ = 0;
    current_task_.reset();
}

void SideTasksController::CompleteMission() {
    OnComplete.Raise();
}

void SideTasksController::OnTriggerEnter(engine::Collider* other) {
    if (!IsWhale(other))
        return;
    // Recorded for every kind of step, since Count consults it for later deeds; entering the zone
    // completes only a Reach step.
    correct_zone = true;
    if (current_task_ && current_task_->action_req == TaskAction::Reach)
        OnCompleteSubtask.Raise();
}

void SideTasksController::OnTriggerExit(engine::Collider* other) {
    if (IsWhale(other))
        correct_zone = false;
}

}  // namespace pelagic
