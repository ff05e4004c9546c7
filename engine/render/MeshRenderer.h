// Draws a low-poly shape at its object's transform: the whale, creatures, rocks, islands,
// pickups. Shapes are built by the client; each fits a unit box centred on the object, nose
// along +z, so the transform's scale sizes it.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace engine {

enum class MeshShape {
    Box,
    Sphere,
    Capsule,
    Cylinder,
    Cone,
    Plane,
    Quad,
    Whale,
    Fish,
    Shark,
    Turtle,
    Jelly,
    Dragon,
    Coin,
    Rock,
    Island,
    Plant,
    Crystal,
    Barrel,
    Chest,
    Squid,
    Ray,
    Eel,
    Orca,
    Crab,
    Wizard,
    Fireball,
};
PEL_ENUM(MeshShape, Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad, Whale, Fish, Shark, Turtle,
         Jelly, Dragon, Coin, Rock, Island, Plant, Crystal, Barrel, Chest, Squid, Ray, Eel, Orca,
         Crab, Wizard, Fireball)

class MeshRenderer final : public Component {
    PEL_COMPONENT(MeshRenderer)
public:
    MeshShape mesh{MeshShape::Box};  // scene-set
    Color color{1, 1, 1, 1};         // scene-set; alpha below 1 draws see-through
    AssetRef<Material> material;     // optional; its "_Color" multiplies color

    // color times the material's "_Color".
    Color finalColor() const;

    // Renderers enabled on active objects, in the order they went live.
    static const std::vector<MeshRenderer*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
