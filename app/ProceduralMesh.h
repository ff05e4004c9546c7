// The low-poly shapes MeshRenderer names, built on the CPU once per shape. Each fits a unit box
// centred on the origin with the nose along +z. A vertex's colour is its part's paint; its tint
// weight says how much the renderer's colour shows on that part (a whale's pale belly keeps
// most of its own paint whatever the body's colour), its glow how much of it shines unlit (a
// fireball's flames, a jelly's bell, a wizard's orb).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace pelagic_app {

struct MeshVertex {
    float x, y, z;
    float r, g, b;
    float tint;  // 0..1: 0 keeps the paint, 1 multiplies it by the renderer's colour
    float glow;  // 0..1: 0 lit by the sun and the lamps, 1 shines at full paint in the dark
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
};

class ProceduralMesh {
public:
    static MeshData Build(engine::MeshShape shape);
};

}  // namespace pelagic_app
