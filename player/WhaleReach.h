// The whale's reach and interactions: the list of things in reach, the context button each kind
// offers (eat, take, talk, give, recruit or breed, sleep) and what pressing it does. A plain part
// held by PlayerController: the component keeps every scene-set field, every name content and tests
// use, and the operations bound by name; the part does the work.
#pragma once

#include "player/WhalePart.h"

namespace pelagic {

class WhaleReach {
public:
    explicit WhaleReach(PlayerController& whale) : w_(whale) {}
    WhaleReach(const WhaleReach&) = delete;
    WhaleReach& operator=(const WhaleReach&) = delete;

    // The reach volume's reports.
    void Interractable_Enter(IInterractable* interractable);
    void Interractable_Exit(IInterractable* interractable);
    // What each kind of thing in reach offers; each does nothing for a thing out of reach.
    void EatableFound(IInterractable* sender);
    void ResourceFound(IInterractable* sender);
    void InterlocutorFound(IInterractable* sender);
    void PlaceToSleepFound(IInterractable* sender);
    void AllyFound(IInterractable* ally);
    engine::Routine cr_AllyPopupInfoTimer();
    // A creature of the population died: an edible corpse in reach is offered at once.
    void CreatureDied(NPCBehaviour* creature);
    // The context buttons, each acting on the first matching thing in reach.
    void Eat();
    // A unit of food eaten from the inventory.
    void EatInventoryFood(const ResourceItem& food);
    void OnButtonTakeClicked();
    void OnButtonTalkClicked();
    void OnButtonGiveClicked();
    void AddAlly();
    void OnDialogFinished(NPC* npc, DialogType type, Dialog*);
    // The player dropped an item: a take button refused for a full inventory may be due now.
    void InventoryItemRemoved();
    bool InReach(const IInterractable* thing);
    // Live things in reach of `kind` / that are characters (an NPC, or anything carrying one),
    // in order of arrival.
    std::vector<IInterractable*> InReachOfKind(InterractableType kind);
    std::vector<IInterractable*> CharactersInReach();
    static bool IsCharacter(IInterractable* thing);
    static NPC* NpcOf(IInterractable* thing);
    void Forget(const IInterractable* thing);
    void ShowPopup(const std::string& text);
    // Whether any live thing of `kind` is in reach; drops things destroyed while in reach.
    bool AnyInReach(InterractableType kind);
    void SetButtonShown(const engine::Handle<engine::Image>& image, bool shown);

private:
    PlayerController& w_;
};

}  // namespace pelagic
