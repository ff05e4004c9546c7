#include "ui/HealthIndicator.h"

#include "ui/IndicatorFade.h"

#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(HealthIndicator)
void HealthIndicator::Reflect(engine::TypeBuilder<HealthIndicator>& r) {
    PEL_FIELD(r, sr_fill);
    PEL_FIELD(r, sr_back);
    PEL_FIELD(r, anim_time);
    PEL_FIELD(r, fill_trans);
    PEL_FIELD(r, base_x_scale);
    PEL_FIELD(r, x_scale);
    PEL_FIELD(r, tmp_vect);
    PEL_FIELD(r, inited);
    PEL_METHOD(r, Init);
    PEL_METHOD(r, Show);
    PEL_METHOD(r, Hide);
}

void HealthIndicator::Init() {
    if (inited)
        return;
    engine::SpriteRenderer* fill = sr_fill.get();
    fill_trans = fill != nullptr ? fill->transform() : nullptr;
    if (engine::Transform* t = fill_trans.get())
        base_x_scale = t->localScale.x;
    x_scale = base_x_scale;
    inited = true;
    if (engine::SpriteRenderer* back = sr_back.get())
        back->SetEnabled(false);
}

float HealthIndicator::value() const {
    return x_scale / base_x_scale;
}

void HealthIndicator::value(float v) {
    x_scale = base_x_scale * v;
    tmp_vect.x = x_scale;
    if (engine::Transform* t = fill_trans.get())
        t->localScale = tmp_vect;
    // Hidden at full health: only a hurt creature shows its bar.
    const bool hurt = x_scale / base_x_scale < 1.0f;
    if (engine::SpriteRenderer* fill = sr_fill.get())
        fill->SetEnabled(hurt);
    if (engine::SpriteRenderer* back = sr_back.get())
        back->SetEnabled(hurt);
}

void HealthIndicator::Update() {
    if (!(value() < 1.0f))
        return;
    StandAbove(transform());
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr)
        return;
    // Turn only about the vertical axis: a camera above the creature does not tip the bar.
    transform()->LookAt(camera->transform()->position());
    transform()->SetEulerAngles(engine::Vector3(0, transform()->eulerAngles().y, 0));
}

// Placed by its local position alone, the bar would swing off to the side of a creature that
// pitches toward the whale; it floats over the centre along the world's up instead.
void HealthIndicator::StandAbove(engine::Transform* t) {
    engine::Transform* creature = t->parent();
    if (creature == nullptr)
        return;
    if (!rest_taken_) {
        rest_height_ = t->localPosition.y;
        rest_taken_ = true;
    }
    t->SetPosition(creature->position() +
                   engine::Vector3::up * (rest_height_ * creature->lossyScale().y));
}

void HealthIndicator::Show() {
    PEL_START_ROUTINE(cr_Show);
}

void HealthIndicator::Hide() {
    PEL_START_ROUTINE(cr_Hide);
}

void HealthIndicator::SetAlpha(float alpha) {
    const engine::Color c(1, 1, 1, alpha);
    if (engine::SpriteRenderer* fill = sr_fill.get())
        fill->color = c;
    if (engine::SpriteRenderer* back = sr_back.get())
        back->color = c;
}

engine::Routine HealthIndicator::cr_Show() {
    return FadeIndicator(this, &HealthIndicator::SetAlpha, anim_time, true);
}

engine::Routine HealthIndicator::cr_Hide() {
    return FadeIndicator(this, &HealthIndicator::SetAlpha, anim_time, false);
}

}  // namespace pelagic
