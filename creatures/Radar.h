// The HUD's radar: a disc centred on the whale that turns with its heading and shows the
// creatures near it as dots, green for harmless ones, yellow for those that can hurt, red for
// aggressive ones (with the player's colour-blind setting also as a circle, triangle or square).
// It draws the population's creatures and those that were in the scene when it loaded; the
// number of dots is fixed by the scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace pelagic {

class BotController;
class NPCBehaviour;

class Radar final : public engine::Component {
    PEL_COMPONENT(Radar)
public:
    engine::Handle<engine::GameObject> pull;       // not used
    engine::Handle<engine::GameObject> questBots;  // not used
    // The dot objects, children of the radar, each with an Image; scene-set.
    std::vector<engine::Handle<engine::GameObject>> radarObjects;
    // The population whose spawned creatures are drawn; scene-set.
    engine::Handle<BotController> spawn_controller;
    // The colour-blind shapes: harmless, can hurt, aggressive. Scene-set, optional.
    engine::AssetRef<engine::Sprite> circleSprite;
    engine::AssetRef<engine::Sprite> triangleSprite;
    engine::AssetRef<engine::Sprite> squareSprite;

    static constexpr float MAXR = 150;  // not used
    // World units squared: creatures this far (in 3D) or farther get no dot (about 70.4 units).
    static constexpr float kRangeSqr = 4950;

    // Run time.
    std::vector<engine::Handle<engine::Transform>> pullAnimals;  // active spawned creatures
    std::vector<engine::Handle<NPCBehaviour>> npces;             // drawn this frame
    std::vector<engine::Handle<NPCBehaviour>> questNPCes;        // in the scene at load
    engine::Handle<engine::Transform> playerTransform;           // the object named "Player"
    engine::Color calpha{1, 1, 1, 0};                            // a hidden dot
    float x{}, y{};                                              // not used
    float a{};                                                   // degrees: the whale's heading
    std::vector<engine::Handle<engine::Image>> botColor;         // each dot's image

    static const engine::Color kHarmless;
    static const engine::Color kHurts;
    static const engine::Color kAggressive;

protected:
    void Awake() override;
    void Update() override;

private:
    // The spawned part of npces and pullAnimals are read again from the population only when its
    // list has changed (or a creature drawn from them is gone); the quest creatures after them
    // every frame.
    void ReadSpawned(BotController* population);
    BotController* listed_from_ = nullptr;
    uint64_t listed_revision_ = 0;
    bool listed_ = false;
    size_t spawned_listed_ = 0;  // how many of npces come from the population
};

}  // namespace pelagic
