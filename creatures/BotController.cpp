/*
 * Keeps the sea around the whale stocked with pooled creatures. Init finds the pool and the whale,
 * builds the table from layer to creature set and starts two routines: one removes far creatures
 * and adds at most one per period, the other resumes the creatures' timers each frame. Spawn picks
 * a point, takes an object from the pool and lists it in objects_spawned; distance, death, being
 * eaten or a destroy request takes it off again. all_inited_npc remembers the objects whose events
 * are already wired, and each change made here to objects_spawned also raises spawned_revision_.
 */
#include "creatures/BotController.h"

#include <limits>

#include "core/MonoPull.h"
#include "core/Sea.h"
#include "creatures/NPCBehaviour.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "ui/HealthIndicator.h"

namespace pelagic {

namespace {

// Draws one spawn-point search may take, in all.
constexpr int kSpawnDraws = 100;
// Length of the probe onto the sea surface; open water needed under it; gap kept below it.
constexpr float kSurfaceProbeLength = 800.0f;
// Must stay larger than kSurfaceGap, because the spawn height is drawn between the floor and the
// surface less that gap. At a depth just over 10, about 5 units of range remain.
constexpr float kMinDepth = 10.0f;
constexpr float kSurfaceGap = 5.0f;

}  // namespace

PEL_REGISTER_RECORD(BotSet)
void BotSet::Reflect(engine::TypeBuilder<BotSet>& r) {
    PEL_FIELD(r, objectWithAllowedLayer);
    PEL_FIELD(r, keys);
    PEL_FIELD(r, density).AtLeast(0);
}

BotController::NPCNode::NPCNode(engine::GameObject* o, PoolKey key) : obj(o), pull_key(key) {
    if (o != nullptr)
        npc = o->GetComponent<NPCBehaviour>();
}

NPCBehaviour* BotController::NPCNode::NPC() const {
    return npc.get();
}

engine::Vector3 BotController::NPCNode::position() const {
    engine::GameObject* o = obj.get();
    return o != nullptr ? o->transform()->position() : engine::Vector3();
}

PEL_REGISTER_COMPONENT(BotController)
void BotController::Reflect(engine::TypeBuilder<BotController>& r) {
    PEL_FIELD(r, max_spawn_radius).AtLeast(0);
    PEL_FIELD(r, min_spawn_radius).AtLeast(0);
    PEL_FIELD(r, destroy_radius_sqr).AtLeast(0);
    PEL_FIELD(r, max_objects).AtLeast(0);
    PEL_FIELD(r, respawn_cd);
    PEL_FIELD(r, layer_mask);
    PEL_FIELD(r, setOfBot);
}

void BotController::Init() {
    Instance = this;
    objects_spawned.clear();
    ++spawned_revision_;
    all_inited_npc.clear();
    pull = MonoPull::Instance;
    if (Sea::pull)
        pull = Sea::pull;
    if (IWhale* whale = Sea::whale.get())
        player = whale->transform();
    if (!player) {
        if (IWhale* whale = IWhale::live.get())
            player = whale->transform();
    }

    // This routine sleeps for one period before its first spawn, so the layer table below is
    // filled by the time it is read.
    PEL_START_ROUTINE(cr_SpawnCD);
    // Called again, it keeps the creatures' waiting timers.
    PEL_STOP_ROUTINE(cr_CreatureClock);
    PEL_START_ROUTINE(cr_CreatureClock);
    inited_ = true;

    botSetDictionary.clear();
    for (const BotSet& set : setOfBot) {
        engine::GameObject* marker = set.objectWithAllowedLayer.get();
        const int32_t layer = marker != nullptr ? marker->layer : 0;
        // The first set for a layer wins; a later one is logged and ignored. A set without a
        // marker object is filed under layer 0.
        if (!botSetDictionary.emplace(layer, set).second) {
            engine::Log::Error("{}: two creature sets for the layer \"{}\"", gameObject()->path(),
                               engine::Layers::LayerToName(layer));
        }
    }
    SetAsideSharedParts();
}

// Treats the first child of each category as the template and moves its indicator and head, where
// they are direct children, under one inactive holder. Whatever is copied from the template
// afterwards no longer brings these parts along. Keys with no category, or an empty one, are
// passed over.
void BotController::SetAsideSharedParts() {
    MonoPull* p = pull.get();
    if (p == nullptr)
        return;
    engine::Transform* holder = nullptr;
    auto set_aside = [&](engine::Component* part, engine::Transform* templ) {
        if (part == nullptr || part->transform()->parent() != templ)
            return;  // none, or already set aside for an earlier set
        // The holder is created at the first part that needs it, so no empty object appears when
        // there is nothing to move.
        if (holder == nullptr) {
            engine::GameObject* h =
                engine::Scene::Get().CreateGameObject("Creature Parts", transform());
            h->SetActive(false);
            holder = h->transform();
        }
        // Its pose stays the one it has on the body.
        part->transform()->SetParent(holder, false);
    };
    for (const BotSet& set : setOfBot) {
        for (const std::string& key : set.keys) {
            engine::Transform* category = p->transform()->Find(key);
            if (category == nullptr || category->childCount() == 0)
                continue;
            engine::Transform* templ = category->GetChild(0);
            auto* npc = templ->gameObject()->GetComponent<NPCBehaviour>();
            if (npc == nullptr)
                continue;
            set_aside(npc->indicator.get(), templ);
            set_aside(npc->head.get(), templ);
        }
    }
}

void BotController::Start() {
    // Covers a respawn_cd changed between the routine's first read and Start. If it read 2 and the
    // field is now 5, the restart makes 5 count at once.
    if (period_ >= 0.0f && respawn_cd != period_) {
        PEL_STOP_ROUTINE(cr_SpawnCD);
        PEL_START_ROUTINE(cr_SpawnCD);
        // The creatures' timers keep their place right after it.
        PEL_STOP_ROUTINE(cr_CreatureClock);
        PEL_START_ROUTINE(cr_CreatureClock);
    }
}

void BotController::OnDisable() {
    // Switched off with its object, its routines stop: each waiting timer goes back to its
    // creature as the creature's own routine, due when it was, and new ones stay there too.
    if (gameObject()->activeInHierarchy() || !clock_running_)
        return;
    // Cleared so that OnEnable knows the clock has to be started again.
    clock_running_ = false;
    clock_.HandBack();
}

void BotController::OnEnable() {
    // Switched on again: timers set from now on run on the clock again.
    if (inited_ && !clock_running_ && Instance.get() == this)
        PEL_START_ROUTINE(cr_CreatureClock);
}

engine::Routine BotController::cr_CreatureClock() {
    clock_running_ = true;
    while (true) {
        clock_.ResumeDue();
        co_await engine::NextFrame{};
    }
}

engine::Routine BotController::cr_SpawnCD() {
    const float period = respawn_cd;  // read once: later changes wait for the next start
    period_ = period;
    co_await engine::WaitForSeconds{period};
    while (true) {
        // Culling first frees places for the same round: with a limit of 20, all taken, and 3
        // creatures too far away, the list drops to 17 and one spawn makes it 18.
        Cull();
        if (static_cast<int32_t>(objects_spawned.size()) < max_objects)
            Spawn();
        co_await engine::WaitForSeconds{period};
    }
}

void BotController::Cull() {
    engine::Transform* whale = player.get();
    if (whale == nullptr)
        return;
    const engine::Vector3 center = whale->position();
    for (size_t i = 0; i < objects_spawned.size();) {
        const NPCNode& node = objects_spawned[i];
        NPCBehaviour* npc = node.NPC();
        const bool far = (node.position() - center).sqrMagnitude() > destroy_radius_sqr;
        if (far && (npc == nullptr || !npc->dontDestroy)) {
            // Removal moves the next node into this position, so the index must not advance or
            // that node would be missed.
            TakeBack(i);
        } else {
            ++i;
        }
    }
}

void BotController::TakeBack(size_t index) {
    // Copied, because the erase below destroys the listed node while its object and key are still
    // needed.
    NPCNode node = objects_spawned[index];
    objects_spawned.erase(objects_spawned.begin() + static_cast<std::ptrdiff_t>(index));
    ++spawned_revision_;
    if (MonoPull* p = pull.get()) {
        if (engine::GameObject* o = node.obj.get())
            p->Return(o, node.pull_key);
    }
}

std::optional<engine::Vector3> BotController::GetRndSpawnPosition() {
    engine::Transform* whale = player.get();
    if (whale == nullptr)
        return std::nullopt;
    const engine::Vector3 center = whale->position();
    const float min_sqr = min_spawn_radius * min_spawn_radius;
    for (int draw = 1;; ++draw) {
        const engine::Vector2 offset = engine::Random::insideUnitCircle() * max_spawn_radius;
        // The last permitted draw ends the search untested, so at most 99 points are probed.
        if (draw >= kSpawnDraws) {
            engine::Log::Debug("Err");
            return std::nullopt;
        }
        // Leaves a ring around the whale. With a minimum radius of 50, the offset (30, 40) gives
        // 900 + 1600 = 2500, equal to the limit, and is drawn again.
        if (offset.x * offset.x + offset.y * offset.y <= min_sqr)
            continue;

        const engine::Vector3 origin = center + engine::Vector3(offset.x, _aux_height, offset.y);
        engine::RaycastHit surface;
        if (!engine::Physics::Raycast(origin, engine::Vector3::down, kSurfaceProbeLength,
                                      layer_mask, surface)) {
            continue;
        }
        engine::RaycastHit floor;
        const bool floor_hit = engine::Physics::Raycast(
            surface.point, engine::Vector3::down, std::numeric_limits<float>::infinity(),
            engine::LayerMask::kDefaultRaycastLayers, floor);
        // No floor under the surface counts as depth 0, which the depth test below rejects.
        const float depth = floor_hit ? floor.distance : 0.0f;

        engine::GameObject* hit_obj = surface.gameObject();
        if (hit_obj == nullptr)
            continue;
        auto set = botSetDictionary.find(hit_obj->layer);
        if (set == botSetDictionary.end() || !(depth > kMinDepth))
            continue;
        // This is how Spawn learns which creatures fit the place. It is written only on success,
        // so Spawn must check the returned point before using it.
        currentBotSet = set->second;
        // With the surface at 0 and the floor at -40, the height falls between -40 and -5.
        const float y = engine::Random::Range(floor.point.y, surface.point.y - kSurfaceGap);
        return engine::Vector3(surface.point.x, y, surface.point.z);
    }
}

void BotController::Spawn() {
    const std::optional<engine::Vector3> at = GetRndSpawnPosition();
    // The empty check also protects the random pick below, which needs at least one key to index.
    if (!at || currentBotSet.keys.empty())
        return;
    MonoPull* p = pull.get();
    if (p == nullptr)
        return;
    const int pick = engine::Random::Range(0, static_cast<int>(currentBotSet.keys.size()));
    const std::string key = currentBotSet.keys[static_cast<size_t>(pick)];
    engine::GameObject* obj = p->Pop(key);
    if (obj == nullptr)
        return;
    // While it swims a creature sits at the scene root: every read and write of its pose (its
    // own steps, the physics step, the whale's senses) then skips the pool's two category
    // levels. Going back to the pool puts it under its category again.
    obj->transform()->SetParent(nullptr, true);
    obj->transform()->SetPosition(*at);

    NPCNode* known = nullptr;
    for (NPCNode& node : all_inited_npc) {
        if (node.obj.get() == obj) {
            known = &node;
            break;
        }
    }
    // Events are wired on an object's first use only, so its handlers are not attached again on
    // each trip through the pool. OnInit is likewise raised once per object, while OnSpawn is
    // raised each time a creature is spawned.
    if (known == nullptr) {
        all_inited_npc.emplace_back(obj, key);
        NPCNode& node = all_inited_npc.back();
        if (NPCBehaviour* npc = node.NPC()) {
            npc->OnHit.Subscribe(this, &BotController::OnNPCHitted);
            npc->OnDestroyRequest.Subscribe(this, &BotController::OnNPCDestroy);
            npc->OnDeath.Subscribe(this, &BotController::OnNPCDie);
            npc->OnEat.Subscribe(this, &BotController::OnNPCEaten);
        }
        node.inited = true;
        OnInit.Raise(node.NPC());
        objects_spawned.push_back(node);
        ++spawned_revision_;
    } else {
        // A reused object keeps the wiring of its first use; only its key may differ.
        NPCNode node = *known;
        // Only the listed copy gets the new key, and TakeBack hands that key to the pool with the
        // object.
        node.pull_key = key;
        objects_spawned.push_back(node);
        ++spawned_revision_;
    }

    NPCBehaviour* npc = objects_spawned.back().NPC();
    if (npc != nullptr) {
        // Runs once the object is listed, so an event raised during Init can already find its
        // entry.
        npc->Init();
        OnSpawn.Raise(npc);
    }
}

int BotController::FindSpawned(const engine::GameObject* obj) const {
    if (obj == nullptr)
        return -1;
    for (size_t i = 0; i < objects_spawned.size(); ++i) {
        if (objects_spawned[i].obj.get() == obj)
            return static_cast<int>(i);
    }
    return -1;
}

void BotController::OnNPCDie(NPCBehaviour* sender) {
    // Listeners hear of the death while the creature is still listed. The index is looked up
    // afterwards, since a listener may have changed the list.
    OnDeath.Raise(sender);
    // The corpse stays in the world under its own death sequence; it no longer counts.
    const int i = FindSpawned(sender != nullptr ? sender->gameObject() : nullptr);
    if (i >= 0) {
        objects_spawned.erase(objects_spawned.begin() + i);
        ++spawned_revision_;
    }
}

void BotController::OnNPCDestroy(NPCBehaviour* sender) {
    // A null sender or an object no longer listed gives -1, so a repeated request does nothing.
    const int i = FindSpawned(sender != nullptr ? sender->gameObject() : nullptr);
    if (i >= 0)
        TakeBack(static_cast<size_t>(i));
}

void BotController::OnNPCEaten(Food* sender) {
    const int i = FindSpawned(sender != nullptr ? sender->gameObject() : nullptr);
    if (i < 0)
        return;
    // The node's creature is read before the object goes back to the pool.
    engine::Handle<NPCBehaviour> npc = objects_spawned[static_cast<size_t>(i)].npc;
    TakeBack(static_cast<size_t>(i));
    // Unlike OnDeath, this is raised after the creature has left the list. The handle may yield
    // null, so listeners must allow for that.
    OnEated.Raise(npc.get());
}

void BotController::OnNPCHitted(NPCBehaviour* sender) {
    OnHit.Raise(sender);
}

// Returns a fresh list in spawn order, which stays unchanged when creatures come and go. An entry
// is null where the object has no NPCBehaviour, so callers must check each one.
std::vector<NPCBehaviour*> BotController::GetSpawnedObjects() const {
    std::vector<NPCBehaviour*> out;
    out.reserve(objects_spawned.size());
    for (const NPCNode& node : objects_spawned)
        out.push_back(node.NPC());
    return out;
}

}  // namespace pelagic
