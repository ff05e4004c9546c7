/*
 * Casts rays and overlap spheres into small scenes built from JSON and checks which collider is
 * met and where. The fixture can put a sloping sea floor ahead of a test's own objects, so
 * expected heights come from a plane formula. Queries read the physics world and not the
 * transforms, so after moving an object a test runs a step or a sync before it expects the move to
 * show.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "tests/engine/physics/PhysicsProbes.h"

namespace engine::testing {
namespace {

// Sea floor samples on the plane h = column + 2·row, so any triangulation gives the same surface:
// heights in the world are -50 + (x / 10 + z / 5) over x, z in 0..20 from the corner at
// (100, -50, 200). The y scale halves heightScale 2.
constexpr const char* kSeaFloor = R"(
  {"name": "Floor", "layer": "SeaFloor",
   "transform": {"position": [100, -50, 200], "scale": [1, 0.5, 1]},
   "components": [{"type": "HeightfieldCollider", "size": [20, 20], "heightScale": 2,
                   "heights": [[0, 1, 2], [2, 3, 4], [4, 5, 6]]}]})";

// Takes offsets from the floor's corner, not world coordinates. Samples lie 10 apart, so a column
// adds 1 per 10 units of x and a row 2 per 10 units of z: (15, 5) gives -50 + 1.5 + 1 = -47.5.
float FloorHeight(float local_x, float local_z) {
    return -50.0f + local_x / 10.0f + local_z / 5.0f;
}

class Queries : public PhysicsTest {
protected:
    // `others` is a comma-separated run of JSON objects. The joining comma is left out when it is
    // empty, because JSON allows no trailing comma.
    void LoadWith(const std::string& others) {
        LoadScene(std::string(R"({"objects": [)") + kSeaFloor + (others.empty() ? "" : ",") +
                  others + "]}");
    }
    // No radius is written, so the collider's default applies; the distances expected below work
    // out with a radius of 0.5.
    static std::string Sphere(const std::string& name, const std::string& layer, Vector3 at,
                              bool trigger = false) {
        return R"({"name": ")" + name + R"(", "layer": ")" + layer +
               R"(", "transform": {"position": [)" + std::to_string(at.x) + "," +
               std::to_string(at.y) + "," + std::to_string(at.z) +
               R"(]}, "components": [{"type": "SphereCollider", "isTrigger": )" +
               (trigger ? "true" : "false") + "}]}";
    }
    static std::string NameOf(const std::optional<RaycastHit>& hit) {
        return hit ? hit->gameObject()->name : "(none)";
    }
};

TEST_F(Queries, RayDownOverTheSeaFloorMeasuresTheDepth) {
    LoadWith("");
    const std::pair<float, float> points[] = {
        {0.5f, 0.5f}, {5, 0.25f}, {15, 5}, {3, 17}, {19.5f, 19.5f}};
    for (auto [x, z] : points) {
        SCOPED_TRACE(::testing::Message() << x << ", " << z);
        auto hit = Physics::Raycast(Vector3(100 + x, 100, 200 + z), Vector3::down);
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->distance, 100.0f - FloorHeight(x, z), 1e-3f);
        EXPECT_NEAR(hit->point.y, FloorHeight(x, z), 1e-3f);
        EXPECT_EQ(hit->gameObject(), Find("Floor"));
        // A surface rising 0.1 per unit of x and 0.2 per unit of z has this upward normal. The dot
        // product of two unit vectors is 1 only when they point the same way, so one check covers
        // all three components.
        const Vector3 normal = Vector3(-0.1f, 1.0f, -0.2f).normalized();
        EXPECT_NEAR(Vector3::Dot(hit->normal, normal), 1.0f, 1e-4f);
    }
    // Beside the grid, and short of it.
    EXPECT_FALSE(Physics::Raycast(Vector3(125, 100, 205), Vector3::down));
    // The floor here is at -50 + 1 + 2 = -47, so 147 below the origin: out of reach at 100, within
    // it at 160.
    EXPECT_FALSE(Physics::Raycast(Vector3(110, 100, 210), Vector3::down, 100.0f));
    EXPECT_TRUE(Physics::Raycast(Vector3(110, 100, 210), Vector3(0, -3, 0), 160.0f));
}

// Between samples the floor follows the triangles the renderer draws: each cell is cut along the
// diagonal from its (column, row) corner to its (column + 1, row + 1) corner.
TEST_F(Queries, SeaFloorCellsSplitAlongTheDrawnDiagonal) {
    // Only the (1, 1) corner is raised, so the two possible cuts give different surfaces. With the
    // expected cut the height is min(x, z); with the other one it would be 0 at all three points.
    LoadScene(R"({"objects": [{"name": "Floor", "components": [
        {"type": "HeightfieldCollider", "size": [1, 1], "heights": [[0, 0], [0, 1]]}]}]})");
    const struct {
        float x, z, height;
    } points[] = {{0.5f, 0.5f, 0.5f}, {0.75f, 0.25f, 0.25f}, {0.25f, 0.75f, 0.25f}};
    for (const auto& p : points) {
        SCOPED_TRACE(::testing::Message() << p.x << ", " << p.z);
        auto hit = Physics::Raycast(Vector3(p.x, 10, p.z), Vector3::down);
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->point.y, p.height, 1e-4f);
    }
}

TEST_F(Queries, HeightImageRowsRunAlongZ) {
    // 3 × 2 pixels, value = 0.2·column + 0.4·row: heights 2·x/10 + 4·z/10 with heightScale 10.
    const std::filesystem::path root = dataDir() / "assets";
    std::filesystem::create_directories(root / "terrain");
    {
        // The inner block closes the stream, which flushes the file before the scene reads it.
        std::ofstream out(root / "terrain" / "floor.pgm", std::ios::binary);
        out << "P5\n3 2\n255\n";
        // 51 / 255 is 0.2, so the rows read 0, 0.2, 0.4 and 0.4, 0.6, 0.8. Samples are 10 apart
        // both ways, and (15, 5) has height 3 + 2 = 5.
        const unsigned char pixels[] = {0, 51, 102, 102, 153, 204};
        out.write(reinterpret_cast<const char*>(pixels), sizeof pixels);
    }
    Assets::SetRoot(root);
    auto loaded = TryLoadScene(R"({"objects": [{"name": "Floor", "components": [
        {"type": "HeightfieldCollider", "heightmap": "terrain/floor.pgm", "size": [20, 10],
         "heightScale": 10}]}]})");
    // The root is put back before the assertion, which returns from the test on a failed load and
    // would leave the temporary root set.
    Assets::SetRoot(PELAGIC_ASSETS_DIR);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const std::pair<float, float> points[] = {{15, 5}, {5, 2}, {1, 9}};
    for (auto [x, z] : points) {
        SCOPED_TRACE(::testing::Message() << x << ", " << z);
        auto hit = Physics::Raycast(Vector3(x, 100, z), Vector3::down);
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->point.y, 0.2f * x + 0.4f * z, 1e-3f);
    }
}

TEST_F(Queries, LayerMaskDecidesWhatTheRayMeets) {
    // Both spheres lie on the ray's own line, Bubble above Shark above the floor, so the name
    // returned shows the first layer the mask lets through.
    LoadWith(Sphere("Shark", "Creature", {110, 0, 210}) + "," +
             Sphere("Bubble", "Ignore Raycast", {110, 10, 210}));
    const int creature = LayerMask::GetMask({"Creature"});
    struct Case {
        const char* name;
        int mask;
        const char* expected;
    };
    const Case cases[] = {
        {"default mask", LayerMask::kDefaultRaycastLayers, "Shark"},
        {"everything", LayerMask::kEverything, "Bubble"},
        {"all but creatures", LayerMask::kDefaultRaycastLayers & ~creature, "Floor"},
        {"creatures only", creature, "Shark"},
        {"sea floor only", LayerMask::GetMask({"SeaFloor"}), "Floor"},
        {"nothing", 0, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameOf(Physics::Raycast(Vector3(110, 100, 210), Vector3::down, Mathf::Infinity,
                                          c.mask)),
                  c.expected);
    }
}

TEST_F(Queries, TriggersAreSeenOnlyWhenAskedFor) {
    LoadWith(Sphere("Zone", "Default", {110, 0, 210}, true));
    const Vector3 origin(110, 100, 210);
    EXPECT_EQ(NameOf(Physics::Raycast(origin, Vector3::down)), "Floor");
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(110, 0, 210), 1.0f).empty());
    Physics::queriesHitTriggers = true;
    EXPECT_EQ(NameOf(Physics::Raycast(origin, Vector3::down)), "Zone");
    EXPECT_EQ(Physics::OverlapSphere(Vector3(110, 0, 210), 1.0f).size(), 1u);
}

TEST_F(Queries, RaycastAllListsEachColliderOnceNearestFirst) {
    // Low is listed before High, so the expected order can come only from distance: the tops are
    // at 20.5 and 0.5, giving 79.5 and 99.5. The ray meets the floor at its middle sample, a
    // corner shared by several triangles, yet Floor must appear once.
    LoadWith(Sphere("Low", "Default", {110, 0, 210}) + "," +
             Sphere("High", "Default", {110, 20, 210}));
    auto hits = Physics::RaycastAll(Vector3(110, 100, 210), Vector3::down);
    std::vector<std::string> names;
    for (const RaycastHit& h : hits)
        names.push_back(h.gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"High", "Low", "Floor"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].distance, 79.5f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 99.5f, 1e-3f);
}

TEST_F(Queries, OverlapSphereFindsWhatTouchesItInCreationOrder) {
    LoadWith(Sphere("B", "Creature", {112, 0, 210}) + "," + Sphere("A", "Creature", {108, 0, 210}) +
             "," + Sphere("Far", "Creature", {120, 0, 210}) + "," +
             Sphere("Other", "Ally", {110, 1, 210}));
    // B and A are 2 away, within 1.6 + 0.5 = 2.1; Far is 10 away. Other is the nearest yet comes
    // last, and B precedes A, so neither distance nor name sets the order.
    auto found = Physics::OverlapSphere(Vector3(110, 0, 210), 1.6f);
    std::vector<std::string> names;
    for (Collider* c : found)
        names.push_back(c->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "A", "Other"}));
    EXPECT_EQ(
        Physics::OverlapSphere(Vector3(110, 0, 210), 1.6f, LayerMask::GetMask({"Ally"})).size(),
        1u);
}

// A body's shape is made of the colliders of its children; a ray reports the child it met, and
// each child keeps its own layer for queries.
TEST_F(Queries, RayMeetsTheChildColliderOfABody) {
    LoadScene(
        R"({"objects": [{"name": "Whale", "components": [{"type": "Rigidbody", "isKinematic": true}],
      "children": [
        {"name": "Head", "transform": {"position": [0, 0, 2]},
         "components": [{"type": "SphereCollider"}]},
        {"name": "Tail", "layer": "Ignore Raycast", "transform": {"position": [0, 0, -2]},
         "components": [{"type": "BoxCollider"}]}]}]})");
    // The whale moves after loading, so rays at x = 5 meet something only if the children's shapes
    // follow their body. Head's top is then at y = 0.5, hence the distance 10 - 0.5 = 9.5.
    Find("Whale")->transform()->localPosition = Vector3(5, 0, 0);
    Steps(1);
    auto head = Physics::Raycast(Vector3(5, 10, 2), Vector3::down);
    ASSERT_TRUE(head.has_value());
    EXPECT_EQ(NameOf(head), "Head");
    EXPECT_EQ(head->rigidbody(), Find("Whale")->GetComponent<Rigidbody>());
    EXPECT_NEAR(head->distance, 9.5f, 1e-3f);
    EXPECT_EQ(NameOf(Physics::Raycast(Vector3(5, 10, -2), Vector3::down)), "(none)");
    EXPECT_EQ(
        NameOf(Physics::Raycast(Vector3(5, 10, -2), Vector3::down, 20.0f, LayerMask::kEverything)),
        "Tail");
}

TEST_F(Queries, MovedTransformsReachQueriesAfterASync) {
    LoadScene(R"({"objects": [{"name": "Rock", "components": [{"type": "BoxCollider"}]}]})");
    Find("Rock")->transform()->localPosition = Vector3(0, 0, 30);
    // The query does not sync by itself: the box is still met only where it was loaded.
    // SyncTransforms alone is enough, with no step in between.
    EXPECT_EQ(NameOf(Physics::Raycast(Vector3(0, 10, 30), Vector3::down)), "(none)");
    Physics::SyncTransforms();
    EXPECT_EQ(NameOf(Physics::Raycast(Vector3(0, 10, 30), Vector3::down)), "Rock");
}

}  // namespace
}  // namespace engine::testing
