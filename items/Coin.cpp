/*
 * Turns the coin to face the whale's camera each frame and lets the whale collect it by touch
 * rather than by the eat button. A trigger contact with the "Player" tag leads straight to Eated,
 * which tells the OnEat listeners, floats a text, credits the gold and plays a sound. Gold is held
 * in StaticData, and the HUD counter is only a copy refreshed after each pickup.
 */
#include "items/Coin.h"

#include <string>

#include "core/MainConroller.h"
#include "core/StaticData.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "ui/Sounder.h"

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
    player = PlayerController::instance;
    trans = transform();
    // Nothing to bite, nothing to eat with the eat button: the whale collects coins by touch.
    enable_to_eat = false;
}

void Coin::Update() {
    MainConroller* game = MainConroller::Instance.get();
    PlayerController* whale = game != nullptr ? game->player.get() : nullptr;
    engine::Camera* cam = whale != nullptr ? whale->camera.get() : nullptr;
    // The chain root, whale, camera can break at each link; the coin then keeps its last facing.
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
    MainConroller* game = MainConroller::Instance.get();
    // Without a scene root the whale's own instance serves, and failing that the coin's position.
    PlayerController* whale =
        game != nullptr ? game->player.get() : PlayerController::instance.get();
    const engine::Vector3 at = whale != nullptr ? whale->position() : transform()->position();

    // Raised before the gold is added, so a listener reading GoldCurrent here still sees the total
    // without this coin.
    OnEat.Raise(this);

    if (game != nullptr)
        game->PopupMessage(at, engine::Color::yellow, plus, kPopupSeconds);
    // Credited even without a scene root; only the popup and the HUD need one.
    StaticData::AddGold(coinValue);
    if (game != nullptr) {
        if (engine::Text* gold = game->gold.get())
            gold->text = std::to_string(StaticData::GoldCurrent);
    }
    if (Sounder* sounder = Sounder::Instance.get())
        sounder->Play("get_coins");
}

}  // namespace pelagic
