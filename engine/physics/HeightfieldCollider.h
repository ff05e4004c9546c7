// The sea floor: a grid of heights over a rectangle. The object's position is the grid's corner
// sample (row 0, column 0); the grid runs along +x (columns) and +z (rows), and heights rise
// along the object's +y. The samples come from the scene file's `heights` rows or from a height
// image. Each cell is split into two triangles along its (column, row)–(column + 1, row + 1)
// diagonal. A heightfield never joins a rigid body: it stays where its transform puts it.
#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HeightMap.h"
#include "engine/scene/Reflection.h"

namespace engine {

// Samples row by row: `rows` rows along z of `columns` samples along x.
struct HeightGrid {
    int rows = 0;
    int columns = 0;
    std::vector<float> values;  // rows * columns

    float at(int row, int column) const {
        return values[static_cast<size_t>(row) * static_cast<size_t>(columns) +
                      static_cast<size_t>(column)];
    }
};

// Written as an array of rows, each an array of numbers; at least 2 × 2, rows of equal length.
template <>
struct FieldTraits<HeightGrid, void> {
    static std::string Expected();
    static void Load(HeightGrid& out, const Json& j, LoadContext& ctx);
    static Json Dump(const HeightGrid& grid, const DumpContext&);
    static void Copy(const HeightGrid& src, HeightGrid& dst, const CloneContext&) { dst = src; }
};

class HeightfieldCollider final : public Collider {
    PEL_COMPONENT(HeightfieldCollider)
public:
    // Scene-set: the samples, in height units (multiplied by heightScale). Used when no
    // `heightmap` is given. Call RefreshShape() after changing them at run time.
    HeightGrid heights;
    // Scene-set: a height image instead of `heights`; a pixel's 0..1 value is multiplied by
    // heightScale. Pixel columns run along x, pixel rows along z.
    AssetRef<HeightMap> heightmap;
    // Scene-set: extent of the whole grid along x (size.x) and z (size.y) before the object's
    // scale, units, > 0.
    Vector2 size{1.0f, 1.0f};
    // Scene-set: units of height per sample unit (per full-white pixel for an image).
    float heightScale = 1.0f;

    // The samples in use, heightScale applied: `columns` along x, `rows` along z.
    void Samples(std::vector<float>& out, int& columns, int& rows) const;

protected:
    void DescribeShape(physics_detail::ShapeDesc& out) const override;
};

}  // namespace engine
