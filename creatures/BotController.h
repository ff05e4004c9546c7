// Keeps the sea around the whale populated: on a fixed period it takes back creatures that
// drifted too far and, if there is room, spawns one at a random point of a ring around the
// whale. The ground under the point decides which creatures may appear there: each kind of sea
// surface has its own physics layer, bound to a set of pooled templates. It also relays every
// spawned creature's death, hit and eating to the rest of the game.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/PoolKey.h"
#include "creatures/CreatureClock.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Reflection.h"

namespace engine {
class Transform;
}

namespace pelagic {

class Food;
class MonoPull;
class NPCBehaviour;

// The creature templates that live over one kind of sea surface.
struct BotSet {
    PEL_RECORD(BotSet)
    // Its physics layer names the surface kind (the key of the set); scene-set.
    engine::Handle<engine::GameObject> objectWithAllowedLayer;
    std::vector<std::string> keys;  // pool keys of the templates that may spawn there
    int32_t density{};              // authored, not read by the spawner
};

class BotController final : public engine::Component {
    PEL_COMPONENT(BotController)
public:
    // One pooled creature object the controller has seen.
    struct NPCNode {
        NPCNode(engine::GameObject* obj, PoolKey pull_key);
        engine::Handle<engine::GameObject> obj;
        PoolKey pull_key;     // the pool key it was taken under
        bool inited = false;  // wired to the controller's handlers
        engine::Handle<NPCBehaviour> npc;
        NPCBehaviour* NPC() const;
        engine::Vector3 position() const;
    };

    static inline engine::Handle<BotController> Instance;

    engine::Event<BotController, NPCBehaviour*> OnDeath;
    engine::Event<BotController, NPCBehaviour*> OnInit;
    engine::Event<BotController, NPCBehaviour*> OnSpawn;
    engine::Event<BotController, NPCBehaviour*> OnEated;
    engine::Event<BotController, NPCBehaviour*> OnHit;

    // ---- Scene-set ----
    float max_spawn_radius{};    // units: outer radius of the spawn ring around the whale
    float min_spawn_radius{};    // units: no spawning horizontally closer than this
    float destroy_radius_sqr{};  // SQUARED units: creatures farther are taken back
    int32_t max_objects{};       // most live creatures listed at once
    float respawn_cd{};          // s between population passes
    int32_t layer_mask{};        // layer bits the spawn probe may hit (the sea surfaces)
    std::vector<BotSet> setOfBot;

    // ---- From Init ----
    engine::Handle<MonoPull> pull;
    std::vector<NPCNode> objects_spawned;  // live spawned creatures, in spawn order
    std::vector<NPCNode> all_inited_npc;   // every pooled creature object ever wired up
    engine::Handle<engine::Transform> player;
    static constexpr float _aux_height = 700.0f;  // units above the whale the probe starts
    BotSet currentBotSet;                         // the set of the last accepted spawn point
    std::map<int32_t, BotSet> botSetDictionary;   // surface layer -> set

    // Called once by the game scene controller, after the pool, before anyone subscribes.
    void Init();

    void OnNPCDie(NPCBehaviour* sender);
    void OnNPCEaten(Food* sender);
    void OnNPCHitted(NPCBehaviour* sender);
    void OnNPCDestroy(NPCBehaviour* sender);

    std::vector<NPCBehaviour*> GetSpawnedObjects() const;
    // Moves on whenever a creature joins or leaves objects_spawned, so a reader that keeps its
    // own copy of the list knows when to read it again.
    uint64_t spawnedRevision() const { return spawned_revision_; }

    // A point over known sea deeper than 10 inside the ring, or none after 100 draws.
    std::optional<engine::Vector3> GetRndSpawnPosition();
    void Spawn();

    // The timers of the scene's creatures, resumed once a frame while the population runs;
    // null when it does not.
    CreatureClock* creatureClock() { return clock_running_ ? &clock_ : nullptr; }

private:
    // A period set between Init and the first frame (a test or a bench tuning the scene's
    // population) still applies: the population routine starts again with it.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    engine::Routine cr_SpawnCD();
    // Runs right after the population routine, every frame: the creatures' timers.
    engine::Routine cr_CreatureClock();
    // Moves the health bar and the head out of each spawnable template into a switched-off
    // holder under this object, so the pool's copies are made without them: a creature makes its
    // own copy of the bar the first time it is hurt (most never are), and reads its head's place
    // on the body from the model.
    void SetAsideSharedParts();
    void Cull();
    // Index into objects_spawned of the node holding `obj`, or -1.
    int FindSpawned(const engine::GameObject* obj) const;
    void TakeBack(size_t index);

    uint64_t spawned_revision_ = 0;
    float period_ = -1.0f;  // s, the respawn_cd the running population routine read
    CreatureClock clock_;
    bool clock_running_ = false;
    bool inited_ = false;
};

}  // namespace pelagic
