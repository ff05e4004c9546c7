// What the rest of the game needs of the whale: where it is, its transform, hurting it, the fight
// it starts, its death and resurrection, and the few things the shop, the inventory and the coins
// ask of it. The whale
// implements it; creatures, items and pickups reach the whale through this and the sea's handles
// (core/Sea.h), never through the whale's own component.
#pragma once

#include <cstdint>

#include "core/StatType.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace pelagic {

class IEnemy;
struct ResourceItem;

class IWhale {
public:
    // The one live whale, set with the whale's own `instance` when it initialises; none before
    // that and once it is destroyed.
    static inline engine::Handle<IWhale> live;

    // The whale died: with false when it cannot buy its life back. Process-wide, so listeners kept
    // across scene loads (the ads manager) subscribe once.
    static inline engine::Event<IWhale, bool> Died;
    // The whale bought its life back and is at its start again.
    static inline engine::Event<IWhale> Ressurected;

    virtual ~IWhale() = default;

    virtual engine::Vector3 position() const = 0;
    virtual engine::Transform* transform() const = 0;
    // The camera that follows the whale; null when the scene sets none.
    virtual engine::Camera* FollowCamera() const = 0;

    // The current value of one of the four vital stats (0 before the whale is set up).
    virtual int32_t StatValue(StatType type) const = 0;

    // Damage from a creature's bite (with the creature) or a fireball (none).
    virtual void TakeDamege(int32_t dmg, IEnemy* sender) = 0;
    // Raised with the creature the whale bites or that bites the whale; allies join the fight.
    virtual engine::Sink<IEnemy*>& AttackEnemyEvent() = 0;

    // After a stat upgrade in the shop: new maximum, refilled.
    virtual void StatIncreased(StatType s_type) = 0;
    // A unit of food eaten from the inventory.
    virtual void EatInventoryFood(const ResourceItem& food) = 0;

protected:
    // Only the whale announces its own death and resurrection.
    static void AnnounceDeath(bool can_ressurect) { Died.Raise(can_ressurect); }
    static void AnnounceRessurection() { Ressurected.Raise(); }
};

}  // namespace pelagic
