// Physics costs next to the same Bullet world built by hand: a step of 1,000 moving sphere
// triggers around one moving sphere with trigger tracking, and ray casts down onto a sea floor
// heightfield. The "Bare" benchmarks are the floor the engine's sync and callbacks add to.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

namespace {

using engine::Vector3;

constexpr int kTriggers = 1000;
// 50 steps to a second of simulated time.
constexpr float kStep = 0.02f;
constexpr int kRays = 10000;
// 257 samples a side enclose 256 cells, so a 512-unit floor has cells of exactly 2 units.
constexpr int kGrid = 257;         // samples a side
constexpr float kFloorSize = 512;  // units a side

// Where trigger i rests and how it bobs; the same in both versions.
struct Swarm {
    std::vector<Vector3> base, axis;
    std::vector<float> phase;
    Swarm() {
        // The fixed seed gives the engine and the bare run the same swarm, without which their
        // times and pair counts could not be compared.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        while (static_cast<int>(base.size()) < kTriggers) {
            Vector3 p(u(rng), u(rng), u(rng));
            const float r = p.magnitude();
            // Throws away points outside the unit ball, which would crowd the cube's corners, and
            // those close to the middle. Scaled by 15, the accepted points rest between 3 and 15
            // units from the origin.
            if (r > 1.0f || r < 0.2f)
                continue;
            base.push_back(p * 15.0f);
            axis.push_back(Vector3(u(rng), u(rng), u(rng)).normalized());
            // Spreads the phases over about one full turn, so the triggers don't all bob together.
            phase.push_back(u(rng) * 3.14159f);
        }
    }
    // Depends only on i and t, with no state carried between steps. A trigger swings up to 1.5
    // units either side of its base along its own axis, and repeats after about 3.14 seconds, or
    // 157 steps.
    Vector3 At(int i, float t) const {
        const size_t k = static_cast<size_t>(i);
        return base[k] + axis[k] * (1.5f * std::sin(t * 2.0f + phase[k]));
    }
    // A circle of radius 3 in the horizontal plane, with one turn taking about 6.28 seconds, or
    // 314 steps.
    static Vector3 Center(float t) { return Vector3(3.0f * std::cos(t), 0, 3.0f * std::sin(t)); }
};

// Heights stay within -20 and 20, well under the rays, which start at 100. Both ray benchmarks
// take their samples from here so that the floors match.
float FloorHeight(int column, int row) {
    return 20.0f * std::sin(static_cast<float>(column) * 0.05f) *
           std::cos(static_cast<float>(row) * 0.07f);
}

std::vector<Vector3> RayOrigins() {
    std::mt19937 rng(11);
    // Keeps each ray at least one unit inside the floor's border, so none falls on the edge
    // itself.
    std::uniform_real_distribution<float> u(1.0f, kFloorSize - 1.0f);
    std::vector<Vector3> out;
    for (int i = 0; i < kRays; ++i)
        out.emplace_back(u(rng), 100.0f, u(rng));
    return out;
}

// Used both to write the scene text and to look the objects up again, so the two can't drift
// apart.
std::string TriggerName(int i) {
    std::string name = "T";
    name += std::to_string(i);
    return name;
}

// ---- Engine --------------------------------------------------------------------------------

void BM_TriggerStep_Engine(benchmark::State& state) {
    engine::Scene::Get().Clear();
    engine::FrameLoop::Reset();
    Swarm swarm;
    // Center is a solid collider and the swarm's are triggers. The triggers give no radius and so
    // take the component's default, while the bare version spells out 0.5; the two have to agree
    // for the pair counts to be comparable.
    std::string json = R"({"objects": [{"name": "Center", "components": [
        {"type": "SphereCollider", "radius": 4}]})";
    for (int i = 0; i < kTriggers; ++i) {
        const Vector3 p = swarm.At(i, 0);
        json += R"(, {"name": ")" + TriggerName(i) + R"(", "transform": {"position": [)" +
                std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) +
                R"(]}, "components": [{"type": "SphereCollider", "isTrigger": true}]})";
    }
    json += "]}";
    if (auto r = engine::Scene::Get().LoadSceneFromText(json, "bench.json"); !r) {
        state.SkipWithError(r.error().c_str());
        return;
    }
    // The transforms are looked up once, before timing starts, so that the loop doesn't measure a
    // thousand path searches a step.
    std::vector<engine::Transform*> triggers;
    for (int i = 0; i < kTriggers; ++i) {
        triggers.push_back(engine::Scene::Get().FindPath(TriggerName(i))->transform());
    }
    engine::Transform* center = engine::Scene::Get().FindPath("Center")->transform();
    auto& world = engine::physics_detail::PhysicsWorld::Get();
    float t = 0;
    size_t pairs = 0;
    for (auto _ : state) {
        // Time moves on before the positions are set, so the first timed step is at 0.02. The bare
        // version does it in the same order.
        t += kStep;
        for (int i = 0; i < kTriggers; ++i) {
            triggers[static_cast<size_t>(i)]->localPosition = swarm.At(i, t);
        }
        center->localPosition = Swarm::Center(t);
        // Calls the physics world directly instead of a whole frame, which leaves out the cost of
        // the other engine systems.
        world.Step(kStep);  // what the physics system runs each fixed step
        pairs += world.pairCount();
    }
    // The total is divided by the number of iterations, giving pairs per step. The bare benchmark
    // reports the same counter, so a gap between them shows that the two worlds differ.
    state.counters["pairs"] =
        benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
    engine::Scene::Get().Clear();
}
BENCHMARK(BM_TriggerStep_Engine)->Unit(benchmark::kMicrosecond);

void BM_Raycast_Engine(benchmark::State& state) {
    engine::Scene::Get().Clear();
    std::string rows;
    // One inner array for each row, with columns along it, the same row-by-row order in which the
    // bare version fills its heights.
    for (int r = 0; r < kGrid; ++r) {
        rows += r == 0 ? "[" : ",[";
        for (int c = 0; c < kGrid; ++c) {
            if (c > 0)
                rows += ',';
            rows += std::to_string(FloorHeight(c, r));
        }
        rows += "]";
    }
    // The 512 in this text is kFloorSize written out by hand, so a change to the constant has to
    // be made here too.
    const std::string json = R"({"objects": [{"name": "Floor", "layer": "SeaFloor", "components": [
        {"type": "HeightfieldCollider", "size": [512, 512], "heights": [)" +
                             rows + "]}]}]}";
    if (auto r = engine::Scene::Get().LoadSceneFromText(json, "bench.json"); !r) {
        state.SkipWithError(r.error().c_str());
        return;
    }
    const std::vector<Vector3> origins = RayOrigins();
    engine::RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        for (const Vector3& o : origins) {
            // A hit adds one and a miss adds nothing, so hits divided by rays cast gives the
            // fraction below.
            hits += engine::Physics::Raycast(o, Vector3::down, engine::Mathf::Infinity,
                                             engine::LayerMask::kDefaultRaycastLayers, hit);
        }
        // Keeps the last result in use, so the casts can't be dropped as dead work.
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations() * kRays);
    state.counters["hit_fraction"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations() * kRays);
    engine::Scene::Get().Clear();
}
BENCHMARK(BM_Raycast_Engine)->Unit(benchmark::kMillisecond);

// ---- The same worlds in Bullet directly ----------------------------------------------------

struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Takes the addresses of the four members above, so it has to stay declared after them:
    // members are built in declaration order.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // With this off, a step refreshes the bounding boxes of active objects only, instead of those
    // of all objects in the world.
    BareWorld() { world.setForceUpdateAllAabbs(false); }
    ~BareWorld() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
        }
    }
};

// Position only, with no rotation, which makes no difference to spheres and leaves the floor
// level.
btTransform At(const Vector3& p) {
    return btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z});
}

void BM_TriggerStep_Bare(benchmark::State& state) {
    Swarm swarm;
    BareWorld w;
    btSphereShape trigger_shape(0.5f);
    btSphereShape center_shape(4.0f);
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // The shape and transform go in before the object joins the world, because Bullet works out
    // its first bounding box at that moment. Objects are stored in the order they are added, and
    // the timed loop relies on that order.
    auto add = [&](btCollisionShape* shape, const Vector3& p, int flags) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(At(p));
        o->setCollisionFlags(flags);
        // Default group and mask for all: static triggers must pair with each other.
        w.world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
        objects.push_back(std::move(o));
    };
    // Added first so that it takes index 0; trigger i is then found at i + 1.
    add(&center_shape, Swarm::Center(0), btCollisionObject::CF_STATIC_OBJECT);
    for (int i = 0; i < kTriggers; ++i) {
        // The no-response flag makes Bullet report the overlap without pushing anything apart,
        // which is how a trigger behaves.
        add(&trigger_shape, swarm.At(i, 0),
            btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    float t = 0;
    size_t pairs = 0;
    for (auto _ : state) {
        t += kStep;
        objects[0]->setWorldTransform(At(Swarm::Center(t)));
        // Brings the broadphase box up to the new transform, so the pair search in the coming step
        // looks in the right place.
        w.world.updateSingleAabb(objects[0].get());
        for (int i = 0; i < kTriggers; ++i) {
            btCollisionObject* o = objects[static_cast<size_t>(i) + 1].get();
            o->setWorldTransform(At(swarm.At(i, t)));
            w.world.updateSingleAabb(o);
        }
        // With zero substeps allowed, Bullet runs a single step of exactly the time given, instead
        // of saving time up and cutting it into fixed steps. Each iteration therefore does one
        // step, like the engine's.
        w.world.stepSimulation(kStep, 0, kStep);
        // The least trigger tracking: count the pairs that overlap.
        const int manifolds = w.dispatcher.getNumManifolds();
        // A manifold alone doesn't prove an overlap: it can be empty, or hold points where the
        // shapes are near but still apart. Only a point at distance zero or less counts, and the
        // break keeps a pair with several such points from being counted twice.
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold* pm = w.dispatcher.getManifoldByIndexInternal(m);
            for (int c = 0; c < pm->getNumContacts(); ++c) {
                if (pm->getContactPoint(c).getDistance() <= 0.0f) {
                    ++pairs;
                    break;
                }
            }
        }
    }
    state.counters["pairs"] =
        benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TriggerStep_Bare)->Unit(benchmark::kMicrosecond);

void BM_Raycast_Bare(benchmark::State& state) {
    BareWorld w;
    std::vector<float> heights;
    // Both start beyond any height the floor can have, so the first sample replaces them.
    float lo = 1e9f, hi = -1e9f;
    for (int r = 0; r < kGrid; ++r) {
        for (int c = 0; c < kGrid; ++c) {
            heights.push_back(FloorHeight(c, r));
            lo = std::min(lo, heights.back());
            hi = std::max(hi, heights.back());
        }
    }
    // Bullet reads the heights from this array without copying, so the vector must not grow or go
    // away while the shape is in use. The 1 makes Y the up axis, and true flips the diagonal that
    // splits each cell into triangles.
    btHeightfieldTerrainShape shape(kGrid, kGrid, heights.data(), lo, hi, 1, true);
    // 512 / 256 gives 2 units; dividing by the sample count instead of the cell count would make
    // the floor slightly too small.
    const float cell = kFloorSize / static_cast<float>(kGrid - 1);
    shape.setLocalScaling(btVector3(cell, 1, cell));
    // Stores height ranges for blocks of cells so that rays can skip blocks they pass over. It has
    // to come after the heights are filled in, since later changes would not be in those ranges.
    shape.buildAccelerator();
    btCollisionObject floor;
    floor.setCollisionShape(&shape);
    // Bullet centres a heightfield on its own middle, both sideways and between lo and hi. Moving
    // it by half the floor puts its corner at the origin, under the ray origins, and adding the
    // middle height gives each sample its true height.
    floor.setWorldTransform(At(Vector3(kFloorSize * 0.5f, (lo + hi) * 0.5f, kFloorSize * 0.5f)));
    w.world.addCollisionObject(&floor);
    const std::vector<Vector3> origins = RayOrigins();
    int hits = 0;
    for (auto _ : state) {
        for (const Vector3& o : origins) {
            // A new callback for each ray, because it remembers the closest hit so far and would
            // carry it into the next cast. The ray ends at -1000, far below the lowest floor
            // point, in place of the engine version's endless ray.
            btCollisionWorld::ClosestRayResultCallback cb(btVector3(o.x, o.y, o.z),
                                                          btVector3(o.x, -1000.0f, o.z));
            w.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
            hits += cb.hasHit();
            benchmark::DoNotOptimize(cb.m_hitPointWorld);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRays);
    state.counters["hit_fraction"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations() * kRays);
}
BENCHMARK(BM_Raycast_Bare)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
