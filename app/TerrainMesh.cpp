/*
 * Turns a heightfield into a painted triangle grid and gives a cheap way to tell whether an
 * earlier grid still matches its field. Build reads the samples from the collider, passes each one
 * through Vertex for its colour, then joins neighbouring samples into triangles by their row-major
 * index. Positions stay in the collider's own space, while the colour depends on world height
 * relative to the sea, so the two heights are worked out separately.
 */
#include "app/TerrainMesh.h"

#include <algorithm>

#include "engine/physics/HeightfieldCollider.h"
#include "engine/scene/Transform.h"

namespace pelagic_app {

// The samples are identified by address, not by content, which makes the comparison cheap; heights
// rewritten in place at the same address compare equal. The pointer serves only as an identity and
// is not read through.
TerrainMesh::Source TerrainMesh::SourceOf(const engine::HeightfieldCollider& field) {
    const engine::HeightMap* map = field.heightmap.get();
    Source s;
    // A height image takes precedence over the rows stored in the field itself.
    s.samples = map != nullptr ? static_cast<const void*>(map)
                               : static_cast<const void*>(field.heights.values.data());
    s.size_x = field.size.x;
    // The field's size is two-dimensional, so its y is the extent along z.
    s.size_z = field.size.y;
    s.height_scale = field.heightScale;
    return s;
}

MeshVertex TerrainMesh::Vertex(float x, float y, float z, float above_sea) {
    struct Band {
        float height;
        float r, g, b;
    };
    // Heights must stay in ascending order, because the search below stops at the first band at or
    // above the ground.
    static constexpr Band kBands[] = {{-40, 0.32f, 0.33f, 0.3f}, {-12, 0.62f, 0.58f, 0.45f},
                                      {-1, 0.86f, 0.8f, 0.6f},   {1.5f, 0.9f, 0.84f, 0.62f},
                                      {4, 0.38f, 0.62f, 0.3f},   {18, 0.3f, 0.5f, 0.26f},
                                      {30, 0.55f, 0.54f, 0.52f}};
    const Band* lo = &kBands[0];
    const Band* hi = &kBands[0];
    // Leaves lo and hi on the bands either side of the height. Under -40 both are the first band
    // and over 30 both are the last, so the end colours hold. For 2.75 they are the 1.5 and 4
    // bands, t is 0.5 and the paint is (0.64, 0.73, 0.46).
    for (const Band& b : kBands) {
        if (b.height <= above_sea)
            lo = &b;
        if (b.height >= above_sea) {
            hi = &b;
            break;
        }
        hi = &b;
    }
    // Both ends are the same band on an exact hit or outside the table; the test avoids dividing
    // by zero there.
    const float t =
        hi->height > lo->height
            ? std::clamp((above_sea - lo->height) / (hi->height - lo->height), 0.0f, 1.0f)
            : 0.0f;
    return {x,
            y,
            z,
            lo->r + (hi->r - lo->r) * t,
            lo->g + (hi->g - lo->g) * t,
            lo->b + (hi->b - lo->b) * t,
            0.0f,
            0.0f};
}

MeshData TerrainMesh::Build(const engine::HeightfieldCollider& field, float sea_y) {
    MeshData mesh;
    std::vector<float> samples;
    int columns = 0, rows = 0;
    field.Samples(samples, columns, rows);
    // A single row or column has no cells, and the spacing below would divide by zero.
    if (columns < 2 || rows < 2)
        return mesh;
    const float base = field.transform()->position().y + field.center.y - sea_y;
    const float y_scale = field.transform()->lossyScale().y;
    mesh.vertices.reserve(samples.size());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const float h = samples[static_cast<size_t>(r * columns + c)];
            // The field's center is the corner of the first sample, not the middle: column 0 lies
            // at center.x and the last column at center.x + size.x, and rows do the same along z.
            mesh.vertices.push_back(Vertex(field.center.x + field.size.x * static_cast<float>(c) /
                                                                static_cast<float>(columns - 1),
                                           field.center.y + h,
                                           field.center.z + field.size.y * static_cast<float>(r) /
                                                                static_cast<float>(rows - 1),
                                           base + h * y_scale));
        }
    }
    mesh.indices.reserve(static_cast<size_t>((rows - 1) * (columns - 1) * 6));
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < columns; ++c) {
            const auto a = static_cast<uint32_t>(r * columns + c);
            const auto b = a + 1, d = a + static_cast<uint32_t>(columns), e = d + 1;
            // With 3 columns, the cell at row 0, column 1 has a = 1, b = 2, d = 4, e = 5. Both
            // triangles share the edge a-e and wind counter-clockwise seen from above, so their
            // geometric normals point up.
            mesh.indices.insert(mesh.indices.end(), {a, d, e, a, e, b});
        }
    }
    return mesh;
}

}  // namespace pelagic_app
