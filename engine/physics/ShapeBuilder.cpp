/*
 * Turns what a collider says about itself into a Bullet shape held by the collider's slot. Build
 * stores the description, its revision and the scale it used, so that Unchanged can tell later
 * whether the shape still fits. Dimensions are scaled before the shape is made, except for
 * heightfields, which use Bullet's local scaling. Spheres come from a cache shared by radius,
 * while the other shapes belong to their slot alone.
 */
#include "engine/physics/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/physics/HeightfieldCollider.h"
#include "engine/scene/Transform.h"

namespace engine::physics_detail {
namespace {

// Bullet's default margin for boxes; smaller boxes get a smaller one.
constexpr float kBoxMargin = 0.04f;

// One sphere shape per radius, kept for the whole run (there are a handful of sizes).
btCollisionShape* SharedSphere(float radius) {
    static auto* spheres = new std::unordered_map<uint32_t, std::unique_ptr<btSphereShape>>();
    // Keyed by the radius's exact bits, so two radii share a shape only when they are the same
    // float.
    std::unique_ptr<btSphereShape>& shape = (*spheres)[std::bit_cast<uint32_t>(radius)];
    if (shape == nullptr)
        shape = std::make_unique<btSphereShape>(radius);
    return shape.get();
}

}  // namespace

ShapeDesc ShapeBuilder::Describe(const Collider* c) {
    ShapeDesc desc;
    c->DescribeShape(desc);
    desc.revision = c->shapeRevision();
    return desc;
}

void ShapeBuilder::Build(ColliderSlot* s) {
    Collider* c = s->collider;
    ShapeDesc desc;
    c->DescribeShape(desc);
    desc.revision = c->shapeRevision();
    const Vector3 scale = c->transform()->lossyScale();
    s->desc = desc;
    // Unchanged casts the collider to SphereCollider when this is set, so another type that merely
    // describes itself as a sphere must not set it.
    s->sphere =
        desc.kind == ShapeDesc::Kind::Sphere && &c->GetType() == &SphereCollider::StaticType();
    s->scale = scale;
    // Only heightfields fill these two; a slot rebuilt as another kind must not keep the old
    // values.
    s->offset = Vector3();
    s->heights.clear();
    // A mirrored object has negative scale, but extents must be positive.
    const float sx = std::abs(scale.x), sy = std::abs(scale.y), sz = std::abs(scale.z);
    std::unique_ptr<btCollisionShape> shape;
    switch (desc.kind) {
        case ShapeDesc::Kind::None:
            break;
        case ShapeDesc::Kind::Sphere: {
            float r = desc.v[0] * std::max({sx, sy, sz});
            s->shape = ShapePtr(SharedSphere(std::max(r, kMinExtent)), ShapeRelease(false));
            return;
        }
        case ShapeDesc::Kind::Box: {
            btVector3 half(std::max(desc.v[0] * sx * 0.5f, kMinExtent),
                           std::max(desc.v[1] * sy * 0.5f, kMinExtent),
                           std::max(desc.v[2] * sz * 0.5f, kMinExtent));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin must stay below the thinnest half extent: a half extent of 0.02 gives
            // 0.01 rather than 0.04.
            box->setMargin(std::min(kBoxMargin, half[half.minAxis()] * 0.5f));
            shape = std::move(box);
            break;
        }
        case ShapeDesc::Kind::Capsule: {
            const int axis = std::clamp(desc.n[0], 0, 2);
            const float s3[3] = {sx, sy, sz};
            const float across = std::max(s3[(axis + 1) % 3], s3[(axis + 2) % 3]);
            const float r = std::max(desc.v[0] * across, kMinExtent);
            // The described height includes both caps, and Bullet wants only the part between
            // them. At scale 1, height 2 and radius 0.5 leave 1; height 0.8 would leave -0.2, so
            // it becomes 0, a ball.
            const float cylinder = std::max(desc.v[1] * s3[axis] - 2.0f * r, 0.0f);
            if (axis == 0) {
                shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            } else if (axis == 1) {
                shape = std::make_unique<btCapsuleShape>(r, cylinder);
            } else {
                shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            }
            break;
        }
        case ShapeDesc::Kind::Heightfield: {
            auto* field = static_cast<HeightfieldCollider*>(c);
            int columns = 0, rows = 0;
            // Bullet keeps a pointer to these samples, not a copy, so the slot's buffer must stay
            // put while the shape is in use.
            field->Samples(s->heights, columns, rows);
            // A cell needs two samples each way, and the spacing below divides by the count minus
            // one.
            if (columns < 2 || rows < 2) {
                s->heights.clear();
                break;
            }
            auto [lo, hi] = std::minmax_element(s->heights.begin(), s->heights.end());
            const float min_h = *lo, max_h = *hi;
            // Flipped edges split each cell along its (column, row)–(column + 1, row + 1)
            // diagonal, the way the floor is drawn.
            auto terrain = std::make_unique<btHeightfieldTerrainShape>(
                columns, rows, s->heights.data(), min_h, max_h, 1, true);
            const float size_x = desc.v[0] * sx, size_z = desc.v[1] * sz;
            // Bullet puts samples one unit apart: a scaled width of 100 over 51 columns needs a
            // factor of 2.
            terrain->setLocalScaling(btVector3(size_x / static_cast<float>(columns - 1), sy,
                                               size_z / static_cast<float>(rows - 1)));
            terrain->buildAccelerator();
            // Bullet centres the grid on its bounds; the object's origin is the corner sample.
            s->offset = Vector3(size_x * 0.5f, (min_h + max_h) * 0.5f * sy, size_z * 0.5f);
            shape = std::move(terrain);
            break;
        }
    }
    // Still null for None or a grid that was too small.
    s->shape = std::move(shape);
}

}  // namespace engine::physics_detail
