/*
 * Each frame Update turns the disc, hides all dots, then gives the creature at index i of npces
 * the dot at index i. npces holds the population's creatures first and the scene's own after them,
 * with spawned_listed_ marking the border. ReadSpawned rebuilds the first part when needed, and
 * the second is appended afresh every frame.
 */
#include "creatures/Radar.h"

#include "core/PlayerSettings.h"
#include "creatures/BotController.h"
#include "creatures/NPCBehaviour.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace pelagic {

const engine::Color Radar::kHarmless{0, 1, 0, 1};
const engine::Color Radar::kHurts{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
const engine::Color Radar::kAggressive{1, 0, 0, 1};

PEL_REGISTER_COMPONENT(Radar)
void Radar::Reflect(engine::TypeBuilder<Radar>& r) {
    PEL_FIELD(r, pull);
    PEL_FIELD(r, questBots);
    PEL_FIELD(r, radarObjects);
    PEL_FIELD(r, spawn_controller);
    PEL_FIELD(r, circleSprite);
    PEL_FIELD(r, triangleSprite);
    PEL_FIELD(r, squareSprite);
}

void Radar::Awake() {
    calpha = engine::Color(1, 1, 1, 0);
    if (engine::GameObject* player = engine::GameObject::Find("Player"))
        playerTransform = player->transform();
    pullAnimals.clear();
    questNPCes.clear();
    for (engine::GameObject* go : engine::Scene::Get().AllObjects(false)) {
        if (auto* npc = go->GetComponent<NPCBehaviour>(); npc != nullptr && go->activeInHierarchy())
            questNPCes.emplace_back(npc);
    }
    botColor.clear();
    for (const auto& dot : radarObjects) {
        engine::GameObject* d = dot.get();
        // A missing dot, or one without an Image, still gets an empty entry, so botColor and
        // radarObjects share the same indices. Update skips such entries.
        botColor.emplace_back(d != nullptr ? d->GetComponent<engine::Image>() : nullptr);
    }
}

void Radar::Update() {
    engine::Transform* player = playerTransform.get();
    if (player == nullptr)
        return;
    a = player->eulerAngles().y;
    // Dots are placed at plain world offsets further down, so turning their parent is what makes
    // them follow the heading.
    if (auto* rt = gameObject()->GetComponent<engine::RectTransform>())
        rt->rotation = a;
    // Clearing first means that dots past the end of the list, or whose creature is out of range,
    // stay hidden: below, a colour is set only within range.
    for (const auto& image : botColor) {
        if (engine::Image* i = image.get())
            i->color = calpha;
    }
    BotController* population = spawn_controller.get();
    // listed_ forces the first read even without a population, since listed_from_ also starts as
    // null and would compare equal.
    if (!listed_ || population != listed_from_ ||
        (population != nullptr && population->spawnedRevision() != listed_revision_)) {
        ReadSpawned(population);
    }
    const auto append_quest_creatures = [this] {
        std::erase_if(questNPCes, [](const engine::Handle<NPCBehaviour>& h) { return !h; });
        // Cuts off last frame's quest creatures before adding the living ones. With 12 spawned and
        // 3 quest creatures, 15 entries shrink to 12 and grow back to 15.
        npces.resize(spawned_listed_);
        npces.insert(npces.end(), questNPCes.begin(), questNPCes.end());
    };
    append_quest_creatures();
    // A creature gone without leaving the population's list would shift the dots after it.
    const size_t drawn = std::min(npces.size(), radarObjects.size());
    // Checks only spawned creatures that have a dot: with 30 spawned and 20 dots, the first 20.
    // One reread is enough, as ReadSpawned leaves out every missing creature.
    for (size_t i = 0; i < std::min(drawn, spawned_listed_); ++i) {
        if (!npces[i]) {
            ReadSpawned(population);
            // ReadSpawned emptied npces, so the quest creatures have to be added again.
            append_quest_creatures();
            break;
        }
    }

    const bool shapes =
        engine::KeyValueStore::Default().GetInt(PlayerSettings::kRadarShapes, 0) == 1;
    const engine::Vector3 whale = player->position();
    // The bound is worked out anew because the reread may have shortened the list.
    for (size_t i = 0; i < std::min(npces.size(), radarObjects.size()); ++i) {
        NPCBehaviour* npc = npces[i].get();
        engine::GameObject* dot = radarObjects[i].get();
        engine::Image* image = botColor[i].get();
        if (npc == nullptr || dot == nullptr || image == nullptr)
            continue;
        const engine::Vector3 d = npc->transform()->position() - whale;
        // Height counts here, though the dot's place uses only x and z. An offset of (30, 40, 49)
        // gives 4901 and is shown; (30, 40, 50) gives 5000 and is not.
        if (d.sqrMagnitude() < kRangeSqr) {
            const engine::AssetRef<engine::Sprite>* shape = &circleSprite;
            // Damage is tested before temper, so an aggressive creature with damage below 1 is
            // still shown as harmless.
            if (npc->damage < 1) {
                image->color = kHarmless;
            } else if (!npc->agressive) {
                image->color = kHurts;
                shape = &triangleSprite;
            } else {
                image->color = kAggressive;
                shape = &squareSprite;
            }
            // Written on every pass, so a change of the setting shows on the next frame, and
            // switching it off brings the circle back.
            image->sprite = shapes ? *shape : circleSprite;
        }
        if (auto* rt = dot->GetComponent<engine::RectTransform>())
            rt->anchoredPosition = engine::Vector2(d.x, d.z);
    }
}

void Radar::ReadSpawned(BotController* population) {
    pullAnimals.clear();
    npces.clear();
    listed_ = true;
    listed_from_ = population;
    listed_revision_ = population != nullptr ? population->spawnedRevision() : 0;
    if (population != nullptr) {
        pullAnimals.reserve(population->objects_spawned.size());
        npces.reserve(population->objects_spawned.size() + questNPCes.size());
        for (const BotController::NPCNode& node : population->objects_spawned) {
            NPCBehaviour* npc = node.NPC();
            if (npc == nullptr)
                continue;
            // Inactive creatures are left out of pullAnimals but keep their entry in npces.
            if (npc->gameObject()->activeInHierarchy())
                pullAnimals.emplace_back(npc->transform());
            npces.emplace_back(npc);
        }
    }
    // Must be taken before any quest creatures are appended, or they would count as spawned.
    spawned_listed_ = npces.size();
}

}  // namespace pelagic
