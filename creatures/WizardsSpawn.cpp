/*
 * Turns each wizard's death into a timed node and, when the node runs out, initialises the wizard
 * again and puts it back where it stood at wake-up. Awake records the posts and subscribes to the
 * deaths, WizardDie queues a node, Update advances the nodes, and a node's OnComplete event leads
 * to Respawn. Separately, the trigger callbacks switch the parent group on and off for colliders
 * tagged Player.
 */
#include "creatures/WizardsSpawn.h"

#include <algorithm>

#include "creatures/NPCBehaviour.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace pelagic {

void RespawnNode::Time(float value) {
    time_ = value;
    // The test is strict: with max_time 5, a time of exactly 5 still waits.
    if (time_ > max_time)
        OnComplete.Raise(this);
}

PEL_REGISTER_COMPONENT(WizardsSpawn)
void WizardsSpawn::Reflect(engine::TypeBuilder<WizardsSpawn>& r) {
    PEL_FIELD(r, wizards);
    PEL_FIELD(r, respawn_time);
    PEL_FIELD(r, parent);
}

void WizardsSpawn::Awake() {
    resp_list.clear();
    // Runs parallel to wizards: an empty handle keeps a zero entry, so later indexes still match.
    positions.assign(wizards.size(), engine::Vector3());
    for (size_t i = 0; i < wizards.size(); ++i) {
        NPCBehaviour* w = wizards[i].get();
        if (w == nullptr)
            continue;
        positions[i] = w->transform()->position();
        w->OnDeath.Subscribe(this, &WizardsSpawn::WizardDie);
    }
}

void WizardsSpawn::WizardDie(NPCBehaviour* wizard) {
    auto node = std::make_shared<RespawnNode>();
    node->obj = wizard;
    node->max_time = respawn_time;
    node->OnComplete.Subscribe(this, &WizardsSpawn::Respawn);
    resp_list.push_back(std::move(node));
}

void WizardsSpawn::Update() {
    if (resp_list.empty())
        return;
    const float dt = engine::Time::deltaTime;
    // A completing node leaves the list: walk a copy so every waiting node advances.
    const std::vector<std::shared_ptr<RespawnNode>> waiting = resp_list;
    // The setter may raise OnComplete and so reach Respawn, which erases from resp_list inside
    // this loop.
    for (const auto& node : waiting)
        node->Time(node->Time() + dt);
}

void WizardsSpawn::Respawn(RespawnNode* node) {
    // Keep the node alive while it is taken out of the list.
    std::shared_ptr<RespawnNode> keep;
    auto it = std::find_if(resp_list.begin(), resp_list.end(),
                           [node](const auto& n) { return n.get() == node; });
    if (it == resp_list.end())
        return;
    keep = *it;
    resp_list.erase(it);

    NPCBehaviour* wizard = node->obj.get();
    if (wizard == nullptr)
        return;  // its corpse is gone: nothing returns
    // The wizard is initialised first and moved second, so the recorded post is the position that
    // stands.
    wizard->Init();
    for (size_t i = 0; i < wizards.size() && i < positions.size(); ++i) {
        if (wizards[i].get() == wizard) {
            wizard->transform()->SetPosition(positions[i]);
            break;
        }
    }
}

void WizardsSpawn::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || !other->gameObject()->CompareTag("Player"))
        return;
    if (engine::GameObject* group = parent.get())
        group->SetActive(true);
}

void WizardsSpawn::OnTriggerExit(engine::Collider* other) {
    if (other == nullptr || !other->gameObject()->CompareTag("Player"))
        return;
    if (engine::GameObject* group = parent.get())
        group->SetActive(false);
}

}  // namespace pelagic
