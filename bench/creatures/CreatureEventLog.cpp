// What the creatures of a seeded game do, as text: every trigger enter and exit and collision
// (with a count of stays), every creature's state, health and edibility change, who joins and
// leaves the live population, the whale's health, and every creature's pose each 100 frames.
// Two builds that play the same game write the same log, so a change meant to make the sea
// cheaper and not different is checked by comparing the logs of the build before and after:
//   creature_event_log SEED FRAMES CREATURES OUT
// The whale swims in wide circles, dives and bites every 20 frames; every 50 frames a creature is
// put in front of it. The sea is filled at once with sharks, turtles, squids and fish (the
// population routine keeps running).
#include <cstdio>
#include <string>
#include <vector>

#include "bench/creatures/Crowd.h"
#include "creatures/BotController.h"
#include "creatures/NPCBehaviour.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/runner/ScriptHooks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/FrameLoop.h"
#include "player/PlayerController.h"

namespace {

constexpr float kDt = 0.02f;

FILE* out = nullptr;
int frame = 0;
long stays = 0;

struct Seen {
    engine::Handle<pelagic::NPCBehaviour> npc;
    int seq = 0;
    int state = -1;
    int hp = -1;
    bool edible = false;
    bool active = false;
};
std::vector<Seen> seen;

// Creatures are named by the order they were first seen, which does not depend on how the
// engine numbers or parents objects.
Seen& Creature(pelagic::NPCBehaviour* npc) {
    for (Seen& s : seen) {
        if (s.npc.get() == npc)
            return s;
    }
    seen.push_back({engine::Handle<pelagic::NPCBehaviour>(npc), static_cast<int>(seen.size())});
    return seen.back();
}

std::string CreatureName(int seq) {
    std::string name = "c";
    name += std::to_string(seq);
    return name;
}

std::string Name(const engine::Collider* c) {
    engine::GameObject* go = c->gameObject();
    if (auto* npc = go->GetComponent<pelagic::NPCBehaviour>())
        return CreatureName(Creature(npc).seq);
    return go->path();
}

void Trace(engine::ContactEventKind kind, const engine::Collider* self,
           const engine::Collider* other) {
    if (kind == engine::ContactEventKind::TriggerStay) {
        ++stays;
        return;
    }
    const char* what = kind == engine::ContactEventKind::TriggerEnter  ? "enter"
                       : kind == engine::ContactEventKind::TriggerExit ? "exit"
                                                                       : "collide";
    std::fprintf(out, "%d %s %s | %s\n", frame, what, Name(self).c_str(), Name(other).c_str());
}

void Poll(pelagic::BotController* bots) {
    std::vector<pelagic::NPCBehaviour*> all;
    for (const auto& node : bots->all_inited_npc) {
        if (pelagic::NPCBehaviour* npc = node.NPC())
            all.push_back(npc);
    }
    for (pelagic::NPCBehaviour* npc : all) {
        Seen& s = Creature(npc);
        const int state = static_cast<int>(npc->state);
        const bool active = npc->gameObject()->activeInHierarchy();
        if (state != s.state || npc->hp != s.hp || npc->enable_to_eat != s.edible ||
            active != s.active) {
            std::fprintf(out, "%d c%d state=%d hp=%d edible=%d active=%d\n", frame, s.seq, state,
                         npc->hp, npc->enable_to_eat ? 1 : 0, active ? 1 : 0);
            s.state = state;
            s.hp = npc->hp;
            s.edible = npc->enable_to_eat;
            s.active = active;
        }
    }
    std::string live;
    for (const auto& node : bots->objects_spawned) {
        if (pelagic::NPCBehaviour* npc = node.NPC())
            live.append(" ").append(CreatureName(Creature(npc).seq));
    }
    static std::string last_live;
    if (live != last_live) {
        std::fprintf(out, "%d live%s\n", frame, live.c_str());
        last_live = live;
    }
    if (frame % 100 == 0) {
        for (const Seen& s : seen) {
            pelagic::NPCBehaviour* npc = s.npc.get();
            if (npc == nullptr || !npc->gameObject()->activeInHierarchy())
                continue;
            const engine::Vector3 p = npc->transform()->position();
            const engine::Quaternion q = npc->transform()->rotation();
            std::fprintf(out, "%d pose c%d %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", frame, s.seq, p.x,
                         p.y, p.z, q.x, q.y, q.z, q.w);
        }
        if (pelagic::PlayerController* whale = pelagic::PlayerController::instance.get()) {
            const engine::Vector3 p = whale->position();
            std::fprintf(out, "%d whale %.9g %.9g %.9g stays=%ld\n", frame, p.x, p.y, p.z, stays);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: creature_event_log SEED FRAMES CREATURES OUT\n");
        return 2;
    }
    const uint32_t seed = static_cast<uint32_t>(std::stoul(argv[1]));
    const int frames = std::stoi(argv[2]);
    const int count = std::stoi(argv[3]);
    out = std::fopen(argv[4], "w");
    if (out == nullptr) {
        std::fprintf(stderr, "%s: cannot open the file\n", argv[4]);
        return 1;
    }
    pelagic::bench::UseFreshBenchData(("pelagic-creature-log-" + std::to_string(seed)).c_str());
    engine::FrameLoop::Reset();
    engine::Random::InitState(seed);
    if (auto scene = engine::Scene::Get().LoadSceneNow("game"); !scene) {
        std::fprintf(stderr, "%s\n", scene.error().c_str());
        return 1;
    }
    engine::Physics::contactTrace = &Trace;
    engine::FrameLoop::Step(kDt, kDt);
    pelagic::BotController* bots = pelagic::BotController::Instance.get();
    if (bots == nullptr) {
        std::fprintf(stderr, "no population controller\n");
        return 1;
    }
    // Every surface gets hunters, cowards and fish, so the whale meets all three kinds.
    for (auto& [layer, set] : bots->botSetDictionary)
        set.keys = {"Shark", "Turtle", "Squid", "Fish"};
    bots->max_objects = count;
    for (int tries = 0; tries < count * 3 && static_cast<int>(bots->objects_spawned.size()) < count;
         ++tries)
        bots->Spawn();

    for (frame = 1; frame <= frames; ++frame) {
        if (frame == 10 && engine::ScriptHooks::setAxis)
            engine::ScriptHooks::setAxis("Vertical", 1.0f);
        if (frame % 400 == 50 && engine::ScriptHooks::setAxis)
            engine::ScriptHooks::setAxis("Horizontal", (frame / 400) % 2 == 0 ? 0.8f : -0.9f);
        if (frame % 20 == 0)
            (void)engine::HeadlessRunner::RunAction(
                {{"frame", frame}, {"click", "HUD/AttackButton"}}, 0);
        if (frame % 300 == 0) {
            (void)engine::HeadlessRunner::RunAction(
                {{"frame", frame},
                 {"set", "HUD/DiveSlider:Slider.value"},
                 {"value", (frame / 300) % 2 == 0 ? -0.6 : 0.3}},
                0);
        }
        if (frame % 50 == 25 && !bots->objects_spawned.empty()) {
            // Bring a creature into the whale's path, so that fights happen often.
            static size_t next = 0;
            const auto& node = bots->objects_spawned[next++ % bots->objects_spawned.size()];
            pelagic::PlayerController* whale = pelagic::PlayerController::instance.get();
            if (engine::GameObject* go = node.obj.get(); go != nullptr && whale != nullptr) {
                engine::Transform* w = whale->transform();
                go->transform()->SetPosition(w->position() + w->forward() * 6.0f +
                                             engine::Vector3(0.0f, -1.0f, 0.0f));
            }
        }
        engine::FrameLoop::Step(kDt, kDt);
        Poll(bots);
    }
    engine::Physics::contactTrace = nullptr;
    std::fclose(out);
    return 0;
}
