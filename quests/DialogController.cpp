/*
 * Picks a conversation for a character, steps through its lines and reports how it ended.
 * StartDialog tries the main quest, then the side quest, then small talk; the reaction, baby and
 * ally calls pick at random among dialogs of one type. These paths meet in Show, and
 * DialogNextLine then advances or closes. The open dialog is held as source_ plus dialog_index_,
 * which currentDialog turns into a pointer on demand. Init has to run first, or the window gets
 * neither text nor portrait. The offer window has its own path, from StartDialogWithChoise to
 * OkChoise or CancelChoise, and does not pause the world.
 */
#include "quests/DialogController.h"

#include <cstdint>
#include <cstring>

#include "core/Sea.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/InventoryController.h"
#include "quests/NPC.h"
#include "quests/SideTasksController.h"
#include "quests/TaskController.h"
#include "ui/InGamePopup.h"

namespace pelagic {

namespace {

// Leaves the key and both item flags at their defaults, so reading such a dialog to its end moves
// no items.
Dialog SmallTalk(std::vector<Speech> lines) {
    Dialog d;
    d.type = DialogType::Blank;
    d.dialogText = std::move(lines);
    return d;
}

// Values for Speech::npcSpeech, which decides whose portrait ChangeDialogView puts beside the
// line.
constexpr bool kWhale = false;
constexpr bool kCharacter = true;

}  // namespace

// Each entry has at least two lines, so StartDialog opens the window for it instead of floating a
// one-liner. DialogNextLine sets completed on these shared entries too, but the small-talk pick
// ignores that flag, so they keep coming back.
std::array<Dialog, 4> DialogController::commonDialogs = {
    SmallTalk({{kWhale, "Hi! how are you?"},
               {kCharacter,
                "Have you heard the legend about haunted ship? I am moving to another sea!"}}),
    SmallTalk({{kWhale, "Hello! What do you know about Globe Fish?"},
               {kCharacter, "Hi! They are nice. And like to eat. "},
               {kWhale, "Yeah, as many other fish. "}}),
    SmallTalk({{kWhale, "Hello! Can you help me?"},
               {kCharacter, "I am too tired to talk... I've eaten too much..."}}),
    SmallTalk({{kWhale, "Hi! Have you heard about my friend?"},
               {kCharacter, "Hello. No, I don't. Good luck!"}}),
};

PEL_REGISTER_COMPONENT(DialogController)
void DialogController::Reflect(engine::TypeBuilder<DialogController>& r) {
    // avatar and dialogText are not listed because Init finds them inside dialogGameObject.
    PEL_FIELD(r, dialogGameObject);
    PEL_FIELD(r, playerAvatar);
    PEL_FIELD(r, dialogGameObjectChoise);
    PEL_FIELD(r, dialogTextChoise);
    PEL_FIELD(r, buttonOk);
    PEL_FIELD(r, buttonCancel);
    PEL_FIELD(r, avatarChoise);
    PEL_METHOD(r, DialogNextLine);
    PEL_METHOD(r, OkChoise);
    PEL_METHOD(r, CancelChoise);
}

void DialogController::Init() {
    if (engine::GameObject* window = dialogGameObject.get()) {
        // Looked up by name: if the child is called anything else, avatar stays unset and
        // ChangeDialogView skips the portrait.
        if (engine::Transform* child = window->transform()->Find("Avatar"))
            avatar = child->gameObject()->GetComponent<engine::Image>();
        dialogText = window->GetComponentInChildren<engine::Text>(true);
    }
    // Seeded from the game's own clock (its running time and frame count at start-up): each session
    // picks differently, while a seeded headless run or a replayed session picks the same lines.
    uint64_t clock = 0;
    // The copy below takes the raw bits of the double, which needs both types to be the same size.
    static_assert(sizeof clock == sizeof engine::Time::unscaledTimeAsDouble);
    std::memcpy(&clock, &engine::Time::unscaledTimeAsDouble, sizeof clock);
    // The multiplication spreads a small frame count over the high bits as well; at frame 0 the
    // product is 0 and the time alone decides.
    clock ^= static_cast<uint64_t>(engine::Time::frameCount) * 0x9E3779B97F4A7C15ull;
    // The generator takes a 32-bit seed, so the upper half is folded into the lower one and both
    // influence it.
    randomVal.seed(static_cast<uint32_t>(clock ^ (clock >> 32)));
}

Dialog* DialogController::currentDialog() const {
    if (dialog_index_ < 0)
        return nullptr;
    // Tested before the character is looked up, since the shared lines do not depend on one.
    if (source_ == DialogSource::Common)
        return &commonDialogs[static_cast<size_t>(dialog_index_)];
    // Resolved again on each call: if the character is gone or its list has become shorter than
    // the index, the result is null. The pointer returned below points into the character's
    // vector, so it must not be kept across a change to that list.
    NPC* npc = currentNPC.get();
    if (source_ != DialogSource::Npc || npc == nullptr ||
        dialog_index_ >= static_cast<int32_t>(npc->dialogs.size()))
        return nullptr;
    return &npc->dialogs[static_cast<size_t>(dialog_index_)];
}

void DialogController::SetPlayerInDialog(bool value) {
    playerInDialog = value;
    // Writes a fixed 0 or 1 and remembers no earlier scale, so calling it again with the same
    // value is harmless; Show and each press in DialogNextLine rely on that.
    engine::Time::timeScale = value ? 0.0f : 1.0f;
}

// The task_key of the first counter of the main quest line's current step.
std::optional<std::string> DialogController::MainQuestStepKey() const {
    const TaskController* quest = Sea::task_controller.get();
    const SubTask* step = quest != nullptr ? quest->Current_task() : nullptr;
    // A step without counters counts as no step, which also keeps front() off an empty vector.
    // With nullopt the callers skip their dialog search altogether.
    if (step == nullptr || step->task_keys_values.empty())
        return std::nullopt;
    return step->task_keys_values.front().task_key;
}

// The task_key of the first counter of the running side quest's current step; none while no
// side quest runs.
std::optional<std::string> DialogController::SideQuestStepKey() const {
    const SideTasksController* side = Sea::sideTasks_controller.get();
    const SubTask* step = side != nullptr ? side->Current_task() : nullptr;
    if (step == nullptr || step->task_keys_values.empty())
        return std::nullopt;
    return step->task_keys_values.front().task_key;
}

void DialogController::HideSideQuestMarkers() {
    if (SideTasksController* side = Sea::sideTasks_controller.get())
        side->TaskIndicator(false);
}

int32_t DialogController::FindKeyed(const NPC& npc, DialogType type, const std::string& key) {
    for (size_t i = 0; i < npc.dialogs.size(); ++i) {
        const Dialog& d = npc.dialogs[i];
        // Skipping completed dialogs lets several share a key and play in list order: with matches
        // at 0 and 2, the first talk finds 0 and, once that is read to its end, the next finds 2.
        if (d.type == type && !d.completed && d.key == key)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void DialogController::StartDialog(NPC* npc) {
    currentNPC = npc;
    currentSpeechLine = 0;
    // Cleared up front, so the paths below that open no window leave currentDialog null and
    // DialogNextLine without effect.
    source_ = DialogSource::None;
    dialog_index_ = -1;
    if (npc == nullptr)
        return;

    // The main quest goes first: when both quest lines have an unread dialog on this character,
    // the side quest's waits for a later talk.
    if (std::optional<std::string> key = MainQuestStepKey()) {
        if (int32_t i = FindKeyed(*npc, DialogType::Quest, *key); i >= 0) {
            Show(DialogSource::Npc, i);
            return;
        }
    }
    if (std::optional<std::string> key = SideQuestStepKey()) {
        if (int32_t i = FindKeyed(*npc, DialogType::SideQuest, *key); i >= 0) {
            HideSideQuestMarkers();
            Show(DialogSource::Npc, i);
            return;
        }
    }

    // Small talk: the character's own, else the shared lines. Stand-ins get none.
    std::vector<int32_t> own;
    // Keeps positions in npc->dialogs, because Show needs an index into that list and not into the
    // filtered copies.
    for (size_t i = 0; i < npc->dialogs.size(); ++i)
        if (npc->dialogs[i].type == DialogType::Blank)
            own.push_back(static_cast<int32_t>(i));
    blankDialog.clear();
    for (int32_t i : own)
        blankDialog.push_back(npc->dialogs[static_cast<size_t>(i)]);
    DialogSource source = DialogSource::Npc;
    if (own.empty()) {
        source = DialogSource::Common;
        blankDialog.assign(commonDialogs.begin(), commonDialogs.end());
    }
    // The upper bound is inclusive. The list cannot be empty here, as the four shared dialogs fill
    // it when the character has none, so size() - 1 does not wrap.
    std::uniform_int_distribution<size_t> pick(0, blankDialog.size() - 1);
    const size_t picked = pick(randomVal);
    // Translates the pick back to its source list: with own = {1, 4} and picked = 1 the index is
    // 4, while for the shared lines the pick is already the index.
    const int32_t index = own.empty() ? static_cast<int32_t>(picked) : own[picked];
    // This must come before the one-liner below, which reads the character's transform and so
    // needs a scene object.
    if (!npc->IsLive())
        return;
    const Dialog& chosen = blankDialog[picked];
    // A one-liner never becomes the current dialog: the world keeps running, it is not marked
    // completed and DialogFinished is not raised.
    if (chosen.dialogText.size() < 2) {
        // A one-liner floats over the character instead of opening the window.
        if (!chosen.dialogText.empty())
            if (Sea::controller)
                InGamePopup::PopupMessage(npc->transform()->position(), engine::Color::white,
                                          chosen.dialogText[0].speech, 1.0f);
        return;
    }
    Show(source, index);
}

void DialogController::Show(DialogSource source, int32_t index) {
    // Source and index must be set before ChangeDialogView, which finds its text through
    // currentDialog.
    source_ = source;
    dialog_index_ = index;
    currentSpeechLine = 0;
    SetPlayerInDialog(true);
    ChangeDialogView(0);
}

void DialogController::ChangeDialogView(int32_t line) {
    Dialog* dialog = currentDialog();
    if (dialog == nullptr || line < 0 || line >= static_cast<int32_t>(dialog->dialogText.size()))
        return;
    const Speech& speech = dialog->dialogText[static_cast<size_t>(line)];
    if (engine::GameObject* window = dialogGameObject.get())
        window->SetActive(true);
    if (engine::Text* text = dialogText.get())
        text->text = speech.speech;
    if (engine::Image* image = avatar.get()) {
        NPC* npc = currentNPC.get();
        // Falls back to the whale's portrait when the character no longer exists, even for a line
        // the character speaks.
        const engine::Sprite* portrait =
            speech.npcSpeech && npc != nullptr ? npc->avatar.get() : playerAvatar.get();
        image->SetSprite(portrait);
    }
}

void DialogController::DialogNextLine() {
    Dialog* dialog = currentDialog();
    // Nothing open (the window is off): the press changes nothing, the clock included.
    if (dialog == nullptr)
        return;
    SetPlayerInDialog(true);
    ++currentSpeechLine;
    if (currentSpeechLine < static_cast<int32_t>(dialog->dialogText.size())) {
        ChangeDialogView(currentSpeechLine);
        return;
    }
    if (engine::GameObject* window = dialogGameObject.get())
        window->SetActive(false);
    // Closed: a second press must not end it again.
    source_ = DialogSource::None;
    // The local dialog pointer was taken before this reset and still serves the steps below.
    dialog_index_ = -1;
    dialog->completed = true;
    if (InventoryController* inventory = InventoryController::Instance.get()) {
        // Given before taken, so trading a kind for the same kind leaves its count as it was.
        if (dialog->giveItem)
            inventory->AddItem(dialog->item, 1);
        if (dialog->takeItem)
            inventory->RemovePlayerItemOfType(dialog->itemToTake);
    }
    // currentDialog already returns null at this point, so listeners have to use the dialog passed
    // to them.
    DialogFinished.Raise(currentNPC.get(), dialog->type, dialog);
    SetPlayerInDialog(false);
}

void DialogController::ShowDialogOfType(NPC* npc, DialogType dialogType) {
    if (npc == nullptr)
        return;
    std::vector<int32_t> candidates;
    blankDialog.clear();
    for (size_t i = 0; i < npc->dialogs.size(); ++i) {
        // Only the type counts, not completed, so these dialogs can be shown any number of times.
        if (npc->dialogs[i].type != dialogType)
            continue;
        candidates.push_back(static_cast<int32_t>(i));
        blankDialog.push_back(npc->dialogs[i]);
    }
    currentNPC = npc;
    if (candidates.empty())
        return;
    std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
    // The pick selects a stored position: with matches at 2 and 5, a pick of 1 shows dialog 5.
    Show(DialogSource::Npc, candidates[pick(randomVal)]);
}

// The item does not influence which reaction is picked; it is only passed on to the listeners.
// They are also called when npc is null or has no reaction to show.
void DialogController::StartDialogReaction(NPC* npc, ResType consumbableItem) {
    ShowDialogOfType(npc, DialogType::Reaction);
    // Raised at once, while the reaction is still on screen.
    DialogReactionFinished.Raise(npc, consumbableItem, currentDialog());
}

void DialogController::StartMakingBabyDialog(NPC* npc) {
    ShowDialogOfType(npc, DialogType::BabyMaking);
}

void DialogController::StartAllyDialog(NPC* npc) {
    ShowDialogOfType(npc, DialogType::Ally);
}

void DialogController::StartDialogWithChoise(NPC* npc) {
    currentNPC = npc;
    currentSpeechLine = 0;
    if (npc == nullptr)
        return;
    std::optional<std::string> key = SideQuestStepKey();
    if (!key)
        return;
    const int32_t index = FindKeyed(*npc, DialogType::SideQuest, *key);
    if (index < 0)
        return;
    // Recorded without going through Show, so playerInDialog and the time scale stay as they are.
    // OkChoise and CancelChoise later read the offer back through currentDialog.
    source_ = DialogSource::Npc;
    dialog_index_ = index;
    const Dialog& dialog = npc->dialogs[static_cast<size_t>(index)];
    if (dialog.dialogText.empty())
        return;
    // An offer shows its first line only; the choice window has no stepping.
    const Speech& line = dialog.dialogText[0];
    // The offer leaves the world running.
    if (engine::GameObject* window = dialogGameObjectChoise.get())
        window->SetActive(true);
    if (engine::Text* text = dialogTextChoise.get())
        text->text = line.speech;
    if (engine::Image* image = avatarChoise.get())
        image->SetSprite(line.npcSpeech ? npc->avatar.get() : playerAvatar.get());
}

void DialogController::OkChoise() {
    if (engine::GameObject* window = dialogGameObjectChoise.get())
        window->SetActive(false);
    Dialog* dialog = currentDialog();
    // The offer is still the current dialog after its window closes, and it is not marked
    // completed here. Listeners get type Blank with a null dialog when there is none.
    OkPressed.Raise(currentNPC.get(), dialog != nullptr ? dialog->type : DialogType::Blank, dialog);
}

void DialogController::CancelChoise() {
    if (engine::GameObject* window = dialogGameObjectChoise.get())
        window->SetActive(false);
    Dialog* dialog = currentDialog();
    CancelPressed.Raise(currentNPC.get(), dialog != nullptr ? dialog->type : DialogType::Blank,
                        dialog);
}

}  // namespace pelagic
