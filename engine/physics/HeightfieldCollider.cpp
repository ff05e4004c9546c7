/*
 * Reads and writes a grid of heights as JSON rows, and offers a heightfield's samples and shape
 * description to the physics code. A height image, when one is set, takes the place of the scene's
 * grid in both Samples and DescribeShape, which must agree on that choice. Samples returns scaled
 * heights, while DescribeShape passes only dimensions, the scale and a pointer that identifies the
 * source.
 */
#include "engine/physics/HeightfieldCollider.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::string FieldTraits<HeightGrid, void>::Expected() {
    return "an array of at least 2 rows, each an array of at least 2 numbers, all rows of equal "
           "length";
}

void FieldTraits<HeightGrid, void>::Load(HeightGrid& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() < 2)
        ctx.Expected(Expected(), j);
    HeightGrid grid;
    grid.rows = static_cast<int>(j.size());
    for (size_t r = 0; r < j.size(); ++r) {
        PointerScope row_scope(ctx, r);
        const Json& row = j[r];
        if (!row.is_array() || row.size() < 2)
            ctx.Expected("an array of at least 2 numbers", row);
        // Row 0 sets the column count that later rows must match, since at() finds a sample by row
        // * columns + column.
        if (r == 0)
            grid.columns = static_cast<int>(row.size());
        if (static_cast<int>(row.size()) != grid.columns) {
            ctx.Fail("expected a row of " + std::to_string(grid.columns) +
                     " numbers like row 0, found " + std::to_string(row.size()));
        }
        for (size_t c = 0; c < row.size(); ++c) {
            PointerScope column_scope(ctx, c);
            if (!row[c].is_number())
                ctx.Expected("a number", row[c]);
            grid.values.push_back(row[c].get<float>());
        }
    }
    // The new grid replaces out only here, once the rows have been read.
    out = std::move(grid);
}

Json FieldTraits<HeightGrid, void>::Dump(const HeightGrid& grid, const DumpContext&) {
    Json rows = Json::array();
    for (int r = 0; r < grid.rows; ++r) {
        Json row = Json::array();
        for (int c = 0; c < grid.columns; ++c)
            row.push_back(grid.at(r, c));
        rows.push_back(std::move(row));
    }
    return rows;
}

PEL_REGISTER_COMPONENT(HeightfieldCollider)

void HeightfieldCollider::Reflect(TypeBuilder<HeightfieldCollider>& r) {
    r.Base<Collider>();
    PEL_FIELD(r, heights);
    PEL_FIELD(r, heightmap);
    PEL_FIELD(r, size);
    PEL_FIELD(r, heightScale);
}

void HeightfieldCollider::Samples(std::vector<float>& out, int& columns, int& rows) const {
    out.clear();
    if (const HeightMap* map = heightmap.get(); map != nullptr) {
        columns = map->width;
        rows = map->height;
        out.reserve(map->values.size());
        // With heightScale 20, a white pixel gives a height of 20 and a value of 0.25 gives 5.
        for (float v : map->values)
            out.push_back(v * heightScale);
        return;
    }
    columns = heights.columns;
    rows = heights.rows;
    out.reserve(heights.values.size());
    for (float v : heights.values)
        out.push_back(v * heightScale);
}

void HeightfieldCollider::DescribeShape(physics_detail::ShapeDesc& out) const {
    out.kind = physics_detail::ShapeDesc::Kind::Heightfield;
    out.v[0] = size.x;
    out.v[1] = size.y;
    out.v[2] = heightScale;
    const HeightMap* map = heightmap.get();
    out.n[0] = map != nullptr ? map->width : heights.columns;
    out.n[1] = map != nullptr ? map->height : heights.rows;
    // The pointer and the sizes stay the same when samples are edited in place, so the description
    // alone cannot show such a change; RefreshShape() is there to signal it.
    out.source = map != nullptr ? static_cast<const void*>(map)
                                : static_cast<const void*>(heights.values.data());
}

}  // namespace engine
