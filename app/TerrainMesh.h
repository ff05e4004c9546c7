// The triangles of a heightfield: one vertex per sample in the collider's own space, painted by
// its height above the sea surface (sea floor, sand, beach, grass, rock), two triangles a cell
// split along the same diagonal the collider uses. The renderer only uploads and draws them.
#pragma once

#include "app/ProceduralMesh.h"

namespace engine {
class HeightfieldCollider;
}

namespace pelagic_app {

class TerrainMesh {
public:
    // What the mesh was built from; a change in any of it calls for a rebuild.
    struct Source {
        const void* samples = nullptr;  // the height image, or the scene's sample rows
        float size_x = 0, size_z = 0, height_scale = 0;
        bool operator==(const Source&) const = default;
    };
    static Source SourceOf(const engine::HeightfieldCollider& field);

    // `sea_y`: the sea surface's world height (0 without a sea). Empty when the field has fewer
    // than 2 x 2 samples.
    static MeshData Build(const engine::HeightfieldCollider& field, float sea_y);

    // The paint of ground `above_sea` world units over the surface (negative: under it).
    static MeshVertex Vertex(float x, float y, float z, float above_sea);
};

}  // namespace pelagic_app
