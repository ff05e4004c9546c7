#include "creatures/Wizard.h"

#include "core/Sea.h"
#include "core/Sounder.h"
#include "creatures/Fireball.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(Wizard)
void Wizard::Reflect(engine::TypeBuilder<Wizard>& r) {
    r.Base<NPCBehaviour>();
    PEL_FIELD(r, fireballPrefab);
    PEL_METHOD(r, Attack);
}

void Wizard::Start() {
    // Wizards stand in the scene and nobody spawns them: one not initialised by now (a
    // self-initialising one already is) prepares itself for play once.
    if (!trans)
        Init();
}

void Wizard::Attack() {
    StartAttackCooldown();
    if (!attack_snd.empty()) {
        if (Sounder* s = Sounder::Instance.get())
            s->Play(attack_snd);
    }
    engine::GameObject* templ = fireballPrefab.get();
    if (templ == nullptr)
        return;
    engine::Transform* whale = nullptr;
    if (IWhale* p = Sea::whale.get())
        whale = p->transform();
    engine::GameObject* ball = engine::Scene::Get().Instantiate(*templ);
    if (Fireball* f = ball != nullptr ? ball->GetComponent<Fireball>() : nullptr)
        f->Cast(whale, transform());
}

}  // namespace pelagic
