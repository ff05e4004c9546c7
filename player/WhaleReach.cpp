/*
 * Tracks what is near the whale in a list of handles and turns that list into context buttons. An
 * arrival is listed first and then passed by kind to a method that may show a button; a departure
 * is removed first and then hides the button once none of its kind is left. A button press reads
 * the list afresh and acts on the earliest arrival that matches. Giving and breeding take two
 * steps: the click starts a dialog and books part of the result, and OnDialogFinished does the
 * rest. Handles can outlive their things, so readers skip dead ones and Forget and AnyInReach
 * sweep them out.
 */
#include "player/WhaleReach.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Sea.h"
#include "core/Sounder.h"
#include "core/StaticData.h"
#include "creatures/Ally.h"
#include "creatures/NPCBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/Food.h"
#include "items/InventoryController.h"
#include "items/Res.h"
#include "items/ResourceItem.h"
#include "items/ResourceManager.h"
#include "player/PlayerController.h"
#include "quests/DialogController.h"
#include "quests/NPC.h"
#include "ui/FadeEffect.h"
#include "ui/InGamePopup.h"
#include "ui/PopupInfo.h"

namespace pelagic {

using engine::Vector3;

namespace {

// Null while no dialog controller is registered, so callers test the result before starting a
// dialog.
DialogController* Dialogs() {
    return Sea::dialog_controller.get();
}

}  // namespace

void WhaleReach::Interractable_Enter(IInterractable* interractable) {
    // Listing must come before the dispatch below, because each handler returns at once for a
    // thing that is not in the list. A repeated report adds no second entry but does judge the
    // button again.
    if (!InReach(interractable))
        w_.linked_ojects.emplace_back(interractable);
    const InterractableType kind = interractable->interractale_type();
    // A herd whale carries its talks as a character but offers only its own button.
    if (IsCharacter(interractable) && kind != InterractableType::Ally)
        InterlocutorFound(interractable);
    // A character of one of these kinds passes through both steps: food that carries an NPC can
    // light the talk button above and the eat button here.
    switch (kind) {
        case InterractableType::Food:
            EatableFound(interractable);
            break;
        case InterractableType::Ally:
            AllyFound(interractable);
            break;
        case InterractableType::Item:
            ResourceFound(interractable);
            break;
        case InterractableType::PlaceToSleep:
            PlaceToSleepFound(interractable);
            break;
        default:
            break;  // enemies and coins only join the list
    }
}

void WhaleReach::Interractable_Exit(IInterractable* interractable) {
    // Removed before the buttons are judged, otherwise the leaving thing would still count as
    // being in reach.
    Forget(interractable);
    const InterractableType kind = interractable->interractale_type();
    const std::pair<InterractableType, const engine::Handle<engine::Image>*> buttons[] = {
        {InterractableType::Food, &w_.btn_eat_image},
        {InterractableType::Ally, &w_.btn_ally_image},
        {InterractableType::Item, &w_.btn_take_image},
        {InterractableType::PlaceToSleep, &w_.btn_sleep_image}};
    for (const auto& [button_kind, image] : buttons) {
        // With two foods in reach, the first to leave keeps the eat button and the second hides
        // it.
        if (kind == button_kind && !AnyInReach(button_kind))
            SetButtonShown(*image, false);
    }
    if (kind == InterractableType::NPC ||
        (IsCharacter(interractable) && CharactersInReach().empty())) {
        SetButtonShown(w_.btn_talk_image, false);
        SetButtonShown(w_.btn_give_image, false);
    }
}

void WhaleReach::EatableFound(IInterractable* sender) {
    if (!InReach(sender))
        return;
    // Anything that is not a Food, or is a Food not enabled for eating, leaves the button as it
    // was; this method can show the button but does not hide it.
    const auto* food = dynamic_cast<const Food*>(sender->GetMB());
    if (food != nullptr && food->enable_to_eat)
        SetButtonShown(w_.btn_eat_image, true);
}

void WhaleReach::ResourceFound(IInterractable* sender) {
    if (!InReach(sender))
        return;
    // Judges the earliest item rather than the sender, because that is the one OnButtonTakeClicked
    // will take. If a shell arrives while a barrel is already listed, the barrel is judged again.
    const std::vector<IInterractable*> items = InReachOfKind(InterractableType::Item);
    Res* res = items.empty() ? nullptr : dynamic_cast<Res*>(items.front()->GetMB());
    InventoryController* inventory = InventoryController::Instance.get();
    if (res == nullptr || inventory == nullptr)
        return;
    // A usable node (a barrel) is used where it stands: nothing of it goes into the inventory.
    if (res->canUsing) {
        SetButtonShown(w_.btn_take_image, true);
        return;
    }
    // Without room the button is left unlit and the player is told why; the item's name is shown
    // in both cases.
    if (inventory->HasRoomFor(res->resType))
        SetButtonShown(w_.btn_take_image, true);
    else
        ShowPopup(PlayerController::kFullInventoryText);
    inventory->ShowItemName(res->resType);
}

void WhaleReach::InterlocutorFound(IInterractable* sender) {
    if (!InReach(sender))
        return;
    SetButtonShown(w_.btn_talk_image, true);
    NPC* npc = NpcOf(sender);
    // Both fields are set anew before the early return below, so an item matched for an earlier
    // character cannot carry over to this one.
    w_.npcToGiveItem = npc;
    w_.itemToBeConsumed = nullptr;
    InventoryController* inventory = InventoryController::Instance.get();
    if (npc == nullptr || inventory == nullptr)
        return;
    // The first entry of the wanted type wins, and empty slots are skipped.
    for (const ItemRef& entry : inventory->GetPlayerItems()) {
        if (entry && entry->resType == npc->consumeableResource) {
            w_.itemToBeConsumed = entry;
            break;
        }
    }
    // A character that wants NONE could match an entry of type NONE, and that must not count as a
    // gift.
    if (!w_.itemToBeConsumed || w_.itemToBeConsumed->resType == ResType::NONE)
        return;
    SetButtonShown(w_.btn_give_image, true);
    if (engine::Image* icon = w_.btn_give_image_icon.get()) {
        // Without a catalogue the icon gets a null sprite, while the give button itself stays
        // usable.
        const ResourceManager* catalogue = ResourceManager::Instance.get();
        icon->SetSprite(catalogue != nullptr
                            ? catalogue->GetResourceIcon(w_.itemToBeConsumed->resType)
                            : nullptr);
    }
}

void WhaleReach::PlaceToSleepFound(IInterractable* sender) {
    if (InReach(sender))
        SetButtonShown(w_.btn_sleep_image, true);
}

void WhaleReach::AllyFound(IInterractable* ally) {
    if (!InReach(ally))
        return;
    auto* whale = dynamic_cast<Ally*>(ally->GetMB());
    if (whale == nullptr)
        return;
    const AllyInfo& herd = StaticData::ally_info;
    std::string caption;
    // A herd member can be offered breeding and an outsider recruiting. Both share one button, so
    // the branch picks the caption, and AddAlly tests the same flag again to decide what the press
    // means.
    if (whale->ally) {
        if (whale->child_flag)
            return;  // babies and whales that have bred offer nothing
        // A refused offer returns before the button is shown, whether or not the popup is
        // currently muted.
        if (!herd.ChildAllowed()) {
            if (w_.ally_info_popup_enable) {
                ShowPopup(fmt::format(PlayerController::kBreedRefusalText, herd.NextChildLevel()));
                w_.StartCoroutine("cr_AllyPopupInfoTimer", cr_AllyPopupInfoTimer());
            }
            return;
        }
        caption = PlayerController::kBreedCaption;
    } else {
        if (!herd.AllyAllowed()) {
            if (w_.ally_info_popup_enable) {
                ShowPopup(PlayerController::kRecruitRefusalText);
                w_.StartCoroutine("cr_AllyPopupInfoTimer", cr_AllyPopupInfoTimer());
            }
            return;
        }
        caption = PlayerController::kRecruitCaption;
    }
    if (engine::Text* text = w_.btn_ally_text.get())
        text->text = caption;
    SetButtonShown(w_.btn_ally_image, true);
}

// One refusal, then silence however often whales come and go.
engine::Routine WhaleReach::cr_AllyPopupInfoTimer() {
    // Both refusals share this flag: a recruiting refusal also mutes the breeding one until
    // ally_info_popup_delay seconds have passed.
    w_.ally_info_popup_enable = false;
    co_await engine::WaitForSeconds{w_.ally_info_popup_delay};
    w_.ally_info_popup_enable = true;
}

// A creature may have been listed while it was alive, so its death has to reopen the question of
// the eat button without a new arrival.
void WhaleReach::CreatureDied(NPCBehaviour* creature) {
    if (creature != nullptr && creature->eatable_corpse)
        EatableFound(creature);
}

void WhaleReach::Eat() {
    if (!w_.stats)
        return;
    const std::vector<IInterractable*> foods = InReachOfKind(InterractableType::Food);
    if (foods.empty())
        return;
    auto* food = dynamic_cast<Food*>(foods.front()->GetMB());
    if (food == nullptr)
        return;
    // Taken before Eated() runs, in case that destroys the food. The handle then yields null, and
    // Forget with null still sweeps out the dead entry.
    const engine::Handle<IInterractable> eaten(foods.front());
    for (const StatValuePair& pair : food->values)
        w_.stats->AddValue(pair.type, pair.value);
    Sounder* sounder = Sounder::Instance.get();
    bool endless = false;
    // Single portions are told they were eaten and leave the list; endless ones stay listed and
    // can be eaten again without a new arrival.
    switch (food->type_of_food) {
        case FoodType::WaterSingle:
            food->Eated();
            if (sounder != nullptr)
                sounder->Play(w_.drink_snd);
            Forget(eaten.get());
            break;
        case FoodType::WaterEndless:
            endless = true;
            if (sounder != nullptr)
                sounder->Play(w_.drink_snd);
            break;
        case FoodType::FoodSingle:
            food->Eated();
            Forget(eaten.get());
            if (sounder != nullptr)
                sounder->Play(w_.eat_snd);
            break;
        case FoodType::FoodEndless:
            endless = true;
            if (sounder != nullptr)
                sounder->Play(w_.eat_snd);
            break;
    }
    if (engine::Animator* a = w_.anim.get())
        a->SetTrigger("Event");
    // The snapshot predates the meal and still counts the eaten portion: two foods leave the
    // button on, one turns it off. Endless food was not removed, so the live list is asked
    // instead.
    bool shown = foods.size() > 1;
    if (endless)
        shown = AnyInReach(InterractableType::Food);
    SetButtonShown(w_.btn_eat_image, shown);
}

void WhaleReach::EatInventoryFood(const ResourceItem& food) {
    if (!w_.stats)
        return;
    // One number feeds two stats: a param of 10 is added to hunger and to health. Hunger counts
    // fullness, so eating raises it. The inventory is not changed here.
    w_.stats->AddValue(StatType::hunger, food.param);
    w_.stats->AddValue(StatType::health, food.param);
    if (Sounder* s = Sounder::Instance.get())
        s->Play(w_.eat_snd);
    if (engine::Animator* a = w_.anim.get())
        a->SetTrigger("Event");
}

void WhaleReach::OnButtonTakeClicked() {
    const std::vector<IInterractable*> items = InReachOfKind(InterractableType::Item);
    if (items.empty()) {
        SetButtonShown(w_.btn_take_image, false);
        return;
    }
    auto* res = dynamic_cast<Res*>(items.front()->GetMB());
    if (res != nullptr && res->canUsing) {
        // Dropped from the list before the message goes out, so whatever "Use" does to the object,
        // the list no longer refers to it.
        Forget(items.front());
        res->gameObject()->SendMessage("Use");
    } else if (res != nullptr) {
        // The room was checked when the item came into reach; it is not checked again.
        if (InventoryController* inventory = InventoryController::Instance.get())
            inventory->AddItem(res->resType, res->amountMin);
        Forget(items.front());
        // WasTaken may destroy the item, so the announcement goes through a handle and is skipped
        // when nothing is left to announce.
        const engine::Handle<Res> taken(res);
        res->WasTaken();
        if (Res* still = taken.get())
            w_.AnnounceTaken(still);
    }
    // Counted from the snapshot, which includes the item just handled: of two items one remains
    // and the button stays.
    SetButtonShown(w_.btn_take_image, items.size() > 1);
    if (Sounder* s = Sounder::Instance.get())
        s->Play("get_loot");
}

void WhaleReach::OnButtonTalkClicked() {
    const std::vector<IInterractable*> characters = CharactersInReach();
    if (characters.empty()) {
        SetButtonShown(w_.btn_talk_image, false);
        return;
    }
    NPC* npc = NpcOf(characters.front());
    if (DialogController* dialogs = Dialogs(); dialogs != nullptr && npc != nullptr)
        dialogs->StartDialog(npc);
    // Once spoken to, the character leaves the list and is not offered again until the reach
    // volume reports it anew.
    Forget(characters.front());
    // The snapshot still includes the character just addressed, so a size of one means nobody else
    // is left to talk to.
    if (characters.size() <= 1) {
        SetButtonShown(w_.btn_talk_image, false);
        SetButtonShown(w_.btn_give_image, false);
    }
}

void WhaleReach::OnButtonGiveClicked() {
    const std::vector<IInterractable*> characters = CharactersInReach();
    if (!characters.empty()) {
        if (NPC* npc = NpcOf(characters.front())) {
            // The gift itself stays in the inventory for now; OnDialogFinished removes it when
            // this reaction dialog ends.
            if (DialogController* dialogs = Dialogs())
                dialogs->StartDialogReaction(npc, npc->consumeableResource);
            // The experience follows when the character has answered.
            StaticData::GoldCurrent += PlayerController::kGiveReward;
        }
    }
    // Hidden after every press, so one showing allows one gift; InterlocutorFound lights it again
    // on a later arrival.
    SetButtonShown(w_.btn_give_image, false);
}

void WhaleReach::AddAlly() {
    const std::vector<IInterractable*> whales = InReachOfKind(InterractableType::Ally);
    Ally* whale = whales.empty() ? nullptr : dynamic_cast<Ally*>(whales.front()->GetMB());
    if (whale != nullptr) {
        AllyInfo& herd = StaticData::ally_info;
        DialogController* dialogs = Dialogs();
        NPC* npc = whale->Npc();
        // The flag must be read before AddToHerd, since it tells a breeding press from a
        // recruiting one.
        if (whale->ally) {
            if (dialogs != nullptr && npc != nullptr)
                dialogs->StartMakingBabyDialog(npc);
            // The child is counted at the press, although the baby itself is started when the
            // dialog finishes. The call with an argument is the setter.
            herd.ChildCount(herd.ChildCount() + 1);
        } else {
            whale->AddToHerd();
            herd.AllyCount(herd.AllyCount() + 1);
            if (dialogs != nullptr && npc != nullptr)
                dialogs->StartAllyDialog(npc);
        }
    }
    // Hidden on every path, even when no whale was found. The whale stays listed, and a new report
    // of it brings a fresh offer.
    SetButtonShown(w_.btn_ally_image, false);
}

void WhaleReach::OnDialogFinished(NPC* npc, DialogType type, Dialog*) {
    if (npc == nullptr)
        return;
    if (type == DialogType::Reaction) {
        // The item is found by the type the character wants, not through itemToBeConsumed, so any
        // matching entry will do.
        const ResType wanted = npc->consumeableResource;
        if (InventoryController* inventory = InventoryController::Instance.get())
            inventory->RemovePlayerItemOfType(wanted);
        // Straight into the total: a level-up it earns waits for the next gold gain.
        StaticData::GoldTotal += PlayerController::kGiveReward;
        const ResourceManager* catalogue = ResourceManager::Instance.get();
        const std::string* name =
            catalogue != nullptr ? catalogue->GetResourceName(wanted) : nullptr;
        // Without a game controller the popup and the gold display are skipped, but the item and
        // the experience are still settled.
        const bool game = static_cast<bool>(Sea::controller);
        if (game) {
            // The character may be gone by the time its dialog ends; the message then appears at
            // the whale.
            const Vector3 at = npc->IsLive() ? npc->transform()->position() : w_.position();
            InGamePopup::PopupMessage(
                at, engine::Color::white,
                " - " + (name != nullptr ? *name : std::string()) + "\nXP +20\nGOLD +20", 1.0f);
        }
        if (Sounder* s = Sounder::Instance.get())
            s->Play("get_coins");
        if (game)
            Sea::ShowGold();
    } else if (type == DialogType::BabyMaking) {
        // The baby arrives in the dark of the fade.
        FadeEffect::StartFade();
        // A destroyed character has no components to ask. The partner is passed on as a handle so
        // that the coroutine can tell whether it still exists.
        if (npc->IsLive()) {
            if (Ally* partner = npc->GetComponent<Ally>())
                w_.StartCoroutine("CrMakeBaby", w_.CrMakeBaby(engine::Handle<Ally>(partner), 2.5f));
        }
    }
}

void WhaleReach::InventoryItemRemoved() {
    const std::vector<IInterractable*> items = InReachOfKind(InterractableType::Item);
    // Judging the item again either lights the button or, if there is still no room for it,
    // repeats the full-inventory popup.
    if (!items.empty())
        ResourceFound(items.front());
}

bool WhaleReach::InReach(const IInterractable* thing) {
    // A dead handle does not match anything, so a null argument counts as out of reach.
    return std::any_of(
        w_.linked_ojects.begin(), w_.linked_ojects.end(),
        [thing](const engine::Handle<IInterractable>& h) { return h && h.get() == thing; });
}

// The kind is asked of each thing at every call and not stored, so a thing whose kind changes is
// found under its new one. The result is a snapshot of raw pointers, for use before anything in it
// can be destroyed.
std::vector<IInterractable*> WhaleReach::InReachOfKind(InterractableType kind) {
    std::vector<IInterractable*> found;
    for (const engine::Handle<IInterractable>& h : w_.linked_ojects) {
        if (IInterractable* thing = h.get(); thing != nullptr && thing->interractale_type() == kind)
            found.push_back(thing);
    }
    return found;
}

std::vector<IInterractable*> WhaleReach::CharactersInReach() {
    std::vector<IInterractable*> found;
    for (const engine::Handle<IInterractable>& h : w_.linked_ojects) {
        if (IInterractable* thing = h.get(); thing != nullptr && IsCharacter(thing))
            found.push_back(thing);
    }
    return found;
}

bool WhaleReach::IsCharacter(IInterractable* thing) {
    return thing->interractale_type() == InterractableType::NPC || NpcOf(thing) != nullptr;
}

NPC* WhaleReach::NpcOf(IInterractable* thing) {
    // The thing may itself be an NPC, or its object may carry one as another component, as a herd
    // whale does.
    if (auto* npc = dynamic_cast<NPC*>(thing))
        return npc;
    engine::Component* mb = thing->GetMB();
    return mb != nullptr ? mb->GetComponent<NPC>() : nullptr;
}

void WhaleReach::Forget(const IInterractable* thing) {
    // Dead handles go too, whatever the argument, so passing null is a plain sweep.
    std::erase_if(w_.linked_ojects, [thing](const engine::Handle<IInterractable>& h) {
        return !h || h.get() == thing;
    });
}

void WhaleReach::ShowPopup(const std::string& text) {
    if (PopupInfo* popup = Sea::popup.get())
        popup->Show(text);
}

bool WhaleReach::AnyInReach(InterractableType kind) {
    // The sweep must come first, because the test below dereferences each handle unchecked. It
    // changes the list, so do not call this while iterating over it.
    std::erase_if(w_.linked_ojects, [](const engine::Handle<IInterractable>& h) { return !h; });
    return std::any_of(
        w_.linked_ojects.begin(), w_.linked_ojects.end(),
        [kind](const engine::Handle<IInterractable>& h) { return h->interractale_type() == kind; });
}

void WhaleReach::SetButtonShown(const engine::Handle<engine::Image>& image, bool shown) {
    // Switches the whole game object, so everything on the button appears and disappears with the
    // image.
    if (engine::Image* i = image.get())
        i->gameObject()->SetActive(shown);
}

}  // namespace pelagic
