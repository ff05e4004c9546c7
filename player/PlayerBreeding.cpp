// The whale's side of breeding with a herd member: the baby itself.
#include "creatures/Ally.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "player/PlayerController.h"

namespace pelagic {

namespace {

// A baby is this much of its parent's template and appears this far to the whale's side.
constexpr float kBabyScale = 0.55f;
constexpr float kBabyOffset = 5.0f;

}  // namespace

Ally* PlayerController::MakeBaby(Ally* ally) {
    if (ally == nullptr)
        return nullptr;
    ally->MakeBaby();
    engine::GameObject* templ = ally->prefab.get();
    if (templ == nullptr)
        return nullptr;
    engine::GameObject* copy =
        engine::Scene::Get().Instantiate(*templ, ally->transform()->parent());
    if (copy == nullptr)
        return nullptr;
    engine::Transform* t = copy->transform();
    t->SetPosition(position() + engine::Vector3::right * kBabyOffset);
    t->localScale = t->localScale * kBabyScale;
    copy->name = "Child";
    Ally* baby = copy->GetComponent<Ally>();
    if (baby == nullptr)
        return nullptr;
    baby->AddToHerd();
    baby->MakeBaby();
    return baby;
}

engine::Routine PlayerController::CrMakeBaby(engine::Handle<Ally> ally, float time) {
    co_await engine::WaitForSeconds{time};
    if (Ally* parent = ally.get())
        MakeBaby(parent);
}

}  // namespace pelagic
