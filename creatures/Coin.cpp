#include "creatures/Coin.h"

#include <string>

#include "core/Sea.h"
#include "core/Sounder.h"
#include "core/StaticData.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "ui/InGamePopup.h"

namespace pelagic {

namespace {

constexpr float kPopupSeconds = 1.0f;

}  // namespace

PEL_REGISTER_COMPONENT(Coin)
void Coin::Reflect(engine::TypeBuilder<Coin>& r) {
    r.Base<NPCBehaviour>();
    PEL_METHOD(r, Eated);
}

void Coin::Init() {
    player = IWhale::live;
    trans = transform();
    // Nothing to bite, nothing to eat with the eat button: the whale collects coins by touch.
    enable_to_eat = false;
}

void Coin::Update() {
    IWhale* whale = Sea::whale.get();
    engine::Camera* cam = whale != nullptr ? whale->FollowCamera() : nullptr;
    if (cam == nullptr)
        return;
    transform()->LookAt(*cam->transform());
}

void Coin::FixedUpdate() {}

void Coin::OnTriggerEnter(engine::Collider* other) {
    if (other != nullptr && other->CompareTag("Player"))
        Eated();
}

void Coin::Eated() {
    // The whale's position is read first: the population may switch the coin off in OnEat.
    const bool game = static_cast<bool>(Sea::controller);
    IWhale* whale = game ? Sea::whale.get() : IWhale::live.get();
    const engine::Vector3 at = whale != nullptr ? whale->position() : transform()->position();

    RaiseOnEat();

    if (game)
        InGamePopup::PopupMessage(at, engine::Color::yellow, plus, kPopupSeconds);
    StaticData::AddGold(coinValue);
    if (game) {
        if (engine::Text* gold = Sea::gold.get())
            gold->text = std::to_string(StaticData::GoldCurrent);
    }
    if (Sounder* sounder = Sounder::Instance.get())
        sounder->Play("get_coins");
}

}  // namespace pelagic
