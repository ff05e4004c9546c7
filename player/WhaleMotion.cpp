#include "player/WhaleMotion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/IEnemy.h"
#include "core/Sea.h"
#include "core/Sounder.h"
#include "core/StaticData.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "player/CD_Button.h"
#include "player/HeigthSlider.h"
#include "player/PlayerController.h"
#include "player/TransformCurves.h"

namespace pelagic {

using engine::Vector3;

void WhaleMotion::Update() {
    if (!w_.stats)
        return;  // not initialised: a scene without the game scene controller
    GateButton(w_.dash_button.get(), w_.dash_energy_price);
    GateButton(w_.jump_button.get(), w_.jump_energy_price);
    GateButton(w_.attack_button.get(), w_.attack_energy_price);
    if (engine::Time::timeScale == 0.0f) {
        if (engine::AudioSource* s = w_.step_snd.get())
            s->mute = true;
    }
    w_.joystic_value = {engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical")};
    Rotation(engine::Time::deltaTime);
}

void WhaleMotion::GateButton(CD_Button* button, int32_t energy_price) {
    if (button == nullptr)
        return;
    engine::Button* b = button->button.get();
    if (b == nullptr)
        return;
    if (w_.stats->GetCurrentValue(StatType::energy) < energy_price) {
        b->interactable = false;
    } else if (!button->buttonReset) {
        b->interactable = true;
    }
}

void WhaleMotion::Rotation(float dt) {
    if (w_.AboveWater())
        return;
    const float x = w_.joystic_value.x;
    if (x == 0.0f || std::abs(x) <= 0.5f)
        return;
    // Half the stick is a dead zone; beyond it the turn grows with the square of the deflection.
    const float a = x > 0.5f ? x - 0.5f : x + 0.5f;
    w_.transform()->Rotate(Vector3::up, std::abs(a) * a * w_.rotation_speed * dt * 2.5f,
                           engine::Space::World);
}

void WhaleMotion::FixedUpdate() {
    Motion(engine::Time::fixedDeltaTime);
}

void WhaleMotion::Motion(float dt) {
    if (w_.jumping)
        return;
    engine::Transform* t = w_.transform();
    engine::Animator* animator = w_.anim.get();
    const float v = w_.joystic_value.y;
    Vector3 pos = t->position();
    w_.motion_speed = 0.0f;
    // The surface is a ceiling: no swimming forward above it, no rising through it.
    if (v > 0.2f && !(pos.y > w_.waterLevel)) {
        w_.motion_speed = v * w_.base_speed * w_.speed_multipler;
        if (animator != nullptr)
            animator->SetFloat("Reverse", 1.0f);
    }
    if (v < -0.2f) {
        w_.motion_speed = v * w_.back_speed;
        if (animator != nullptr)
            animator->SetFloat("Reverse", -1.0f);
    }
    const HeigthSlider* slider = w_.depthController.get();
    float rate = w_.base_speed * (slider != nullptr ? slider->value() : 0.0f) * w_.speed_multipler;
    if (rate > 0.0f && pos.y >= w_.waterLevel)
        rate = 0.0f;
    if (engine::AudioSource* s = w_.step_snd.get())
        s->mute = w_.motion_speed == 0.0f;
    pos.y = std::clamp(pos.y + rate * dt, -100.0f, w_.waterLevel);
    // Diving stops on the ground instead of pressing the body into it: held down against a
    // slope, the physics pushed the whale back out along the slope every step and slid it away.
    if (rate < 0.0f)
        pos.y = std::max(pos.y, GroundBelow(t->position(), -rate * dt));
    t->SetPosition(pos);
    t->Translate(Vector3::forward * (w_.motion_speed * dt), engine::Space::Self);
    if (animator != nullptr) {
        animator->SetBool("Moving", w_.joystic_value.x != 0.0f || w_.joystic_value.y != 0.0f);
        float speed = std::clamp(w_.motion_speed / w_.base_speed * 1.2f, 0.9f, 2.0f);
        if (animator->GetCurrentAnimatorStateInfo(0).IsName("Attack1"))
            speed = 1.0f;
        animator->SetFloat("Speed", speed);
    }
}

float WhaleMotion::GroundBelow(const Vector3& at, float drop) const {
    const auto* body = w_.gameObject()->GetComponent<engine::CapsuleCollider>();
    if (body == nullptr)
        return -std::numeric_limits<float>::infinity();
    // The lying capsule's underside, probed under its middle and under both ends, with a hand
    // of clearance so that the ends of a body on a slope stay out of it too.
    constexpr float kClearance = 0.1f;
    const Vector3 scale = w_.transform()->lossyScale();
    const float below = body->radius * scale.y + kClearance;
    const float half_length = std::max(0.0f, body->height * 0.5f - body->radius) * scale.z;
    const Vector3 ahead = w_.transform()->forward() * half_length;
    static const int ground = engine::LayerMask::GetMask({"Default", "SeaFloor", "Island"});
    float highest = -std::numeric_limits<float>::infinity();
    for (const Vector3& probe : {at, at + ahead, at - ahead}) {
        auto hit = engine::Physics::Raycast(probe, Vector3::down, below + drop, ground);
        if (hit)
            highest = std::max(highest, at.y + (below - hit->distance));
    }
    return highest;
}

// Both of the body's collision reports in one: above the water the jump is blocked and falls;
// during a jump control goes back to normal motion while the jump runs on.
void WhaleMotion::OnCollisionEnter(const engine::Collision&) {
    if (w_.AboveWater())
        w_.motionBlock = true;
    if (w_.jumping)
        w_.jumping = false;
}

void WhaleMotion::Jump() {
    if (!w_.stats)
        return;
    const float y = w_.position().y;
    if (y < w_.waterLevel - 2.5f || y > w_.waterLevel)
        return;
    if (Sounder* s = Sounder::Instance.get())
        s->Play(w_.jump_snd);
    w_.StartCoroutine("cr_Jump", cr_Jump());
}

engine::Routine WhaleMotion::cr_Jump() {
    // Through the indexer, so the price stops at 0 when energy is short.
    (*w_.stats)[StatType::energy] =
        w_.stats->GetCurrentValue(StatType::energy) - w_.jump_energy_price;
    w_.jumping = true;
    float t = 0.0f;
    const Vector3 take_off = w_.transform()->eulerAngles();
    const TransformCurves* curves = w_.jump_curves.get();
    const float duration = curves != nullptr ? curves->time : 0.0f;
    while (t < duration) {
        co_await engine::NextFrame{};
        const float dt = engine::Time::deltaTime;
        t += dt;
        if (w_.motionBlock) {
            // It hit something above the water: the body falls and tumbles for the rest of it.
            if (engine::Rigidbody* body = w_.rb.get()) {
                body->useGravity = true;
                body->constraints = engine::RigidbodyConstraints::None;
            }
            continue;
        }
        curves = w_.jump_curves.get();
        if (curves == nullptr)
            break;
        const float n = t / duration;
        engine::Transform* tr = w_.transform();
        tr->Translate(curves->GetPosition(n) * dt, engine::Space::Self);
        tr->SetEulerAngles(take_off + curves->GetRotation(n));
    }
    w_.transform()->SetEulerAngles(take_off);
    if (engine::Rigidbody* body = w_.rb.get()) {
        body->useGravity = false;
        body->constraints = engine::RigidbodyConstraints::FreezeRotation;
        // A fall under gravity would otherwise carry on for ever once gravity is off again.
        body->velocity = Vector3::zero;
        body->angularVelocity = Vector3::zero;
    }
    w_.motionBlock = false;
    if (w_.AboveWater()) {
        // Stranded: normal motion stays off and the whale dies.
        w_.Invoke("Death", 2.0f);
    } else {
        w_.jumping = false;
    }
}

void WhaleMotion::Dash() {
    if (!w_.stats)
        return;
    if (w_.stats->GetCurrentValue(StatType::energy) < w_.dash_energy_price)
        return;
    (*w_.stats)[StatType::energy] =
        w_.stats->GetCurrentValue(StatType::energy) - w_.dash_energy_price;
    w_.StartCoroutine("cr_DashCD", cr_DashCD());
}

// A dash started during another remembers the raised factor and puts that back at its end.
engine::Routine WhaleMotion::cr_DashCD() {
    const float remembered = w_.speed_multipler;
    w_.speed_multipler = w_.dash_multipler;
    co_await engine::WaitForSeconds{w_.dash_time};
    w_.speed_multipler = remembered;
}

void WhaleMotion::Attack() {
    IInterractable* target = nullptr;
    for (auto it = w_.linked_ojects.rbegin(); it != w_.linked_ojects.rend(); ++it) {
        IInterractable* thing = it->get();
        if (thing != nullptr && thing->interractale_type() == InterractableType::Enemy) {
            target = thing;
            break;
        }
    }
    // The bite shows and sounds also when it meets nothing.
    if (engine::Animator* a = w_.anim.get())
        a->SetTrigger("Attack");
    if (Sounder* s = Sounder::Instance.get())
        s->Play(w_.attack_snd);
    auto* enemy = dynamic_cast<IEnemy*>(target);
    if (enemy == nullptr)
        return;
    int32_t bite = w_.damage;
    // Critical bites from level 21 on: one in five does double damage.
    if (StaticData::PlayerLevel > 20 && engine::Random::Value01Exclusive() < 0.2f)
        bite *= 2;
    enemy->TakeDamage(bite);
    w_.AnnounceAttack(enemy);
}

}  // namespace pelagic
