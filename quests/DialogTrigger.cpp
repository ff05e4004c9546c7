#include "quests/DialogTrigger.h"

#include "core/Sea.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "quests/DialogController.h"
#include "quests/NPC.h"
#include "quests/SideTasksController.h"
#include "quests/TaskController.h"
#include "ui/FadeEffect.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(DialogTrigger)
void DialogTrigger::Reflect(engine::TypeBuilder<DialogTrigger>& r) {
    PEL_FIELD(r, triggerWithFadeIn);
    PEL_FIELD(r, characterName);
    PEL_FIELD(r, avatar);
    PEL_FIELD(r, dialogs);
    PEL_FIELD(r, consumeableResource);
}

// Defined here because destroying the unique_ptr needs the full NPC type, which the header only
// forward-declares.
DialogTrigger::~DialogTrigger() = default;

namespace {
DialogController* Presenter() {
    return Sea::dialog_controller.get();
}

// The step (none: no step runs) has a counter keyed `key`.
bool StepHasKey(const SubTask* step, const std::string& key) {
    if (step == nullptr)
        return false;
    for (const Task::TaskKeyValuePair& pair : step->task_keys_values)
        if (pair.task_key == key)
            return true;
    return false;
}
}  // namespace

void DialogTrigger::Start() {
    if (DialogController* dc = Presenter())
        dialog_finished_ = dc->DialogFinished.Connect(this, &DialogTrigger::OnDialogFinished);
}
void DialogTrigger::OnDialogFinished(NPC* npc, DialogType, Dialog*) {
    // The event reports every finished dialog, so the pointer comparison picks out this trigger's
    // own. The null test matters too: before the first talk proxy_ is null and would equal a null
    // npc.
    if (npc != nullptr && npc == proxy_.get())
        dialogs = proxy_->dialogs;
}

bool DialogTrigger::MainStepHasKey(const std::string& key) {
    const TaskController* quest = Sea::task_controller.get();
    return StepHasKey(quest != nullptr ? quest->Current_task() : nullptr, key);
}

bool DialogTrigger::SideStepHasKey(const std::string& key) {
    const SideTasksController* side = Sea::sideTasks_controller.get();
    return StepHasKey(side != nullptr ? side->Current_task() : nullptr, key);
}

void DialogTrigger::OnTriggerEnter(engine::Collider* other) {
    TriggerLogic(other);
}

void DialogTrigger::OnDisable() {
    // The routine clears this flag only after its wait; if it were stopped midway, the flag would
    // stay set and BeginTalkAfterFade would refuse every later entry.
    fading_in_ = false;
}

void DialogTrigger::TriggerLogic(engine::Collider* other) {
    if (other == nullptr || !other->CompareTag("Player"))
        return;
    if (dialogs.empty() || dialogs[0].completed || !MainStepHasKey(dialogs[0].key))
        return;
    BeginTalk();
}

void DialogTrigger::BeginTalk() {
    if (!triggerWithFadeIn) {
        StartDialog();
        return;
    }
    BeginTalkAfterFade();
}

void DialogTrigger::BeginTalkAfterFade() {
    if (fading_in_)
        return;
    PEL_START_ROUTINE(cr_StartAfterFade);
}

// The dialog opens in the dark of the fade, 2.5 s after it starts.
engine::Routine DialogTrigger::cr_StartAfterFade() {
    fading_in_ = true;
    FadeEffect::StartFade();
    co_await engine::WaitForSeconds{2.5f};
    fading_in_ = false;
    StartDialog();
}

NPC* DialogTrigger::Proxy() {
    // Created once and refilled for each talk, so its address stays the same for the comparison in
    // OnDialogFinished.
    if (!proxy_)
        proxy_ = std::make_unique<NPC>();
    proxy_->characterName = characterName;
    proxy_->avatar = avatar;
    proxy_->dialogs = dialogs;
    return proxy_.get();
}

void DialogTrigger::StartDialog() {
    NPC* proxy = Proxy();
    if (DialogController* dc = Presenter())
        dc->StartDialog(proxy);
}

}  // namespace pelagic
