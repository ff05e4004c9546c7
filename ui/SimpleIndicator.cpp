/*
 * Keeps a world-space sprite facing the main camera and fades it on request. Update re-aims the
 * transform, while Show and Hide each start a routine that hands SetAlpha and anim_time to the
 * shared FadeIndicator, differing only in the direction flag. Both fades write the same sprite
 * colour.
 */
#include "ui/SimpleIndicator.h"

#include "ui/IndicatorFade.h"

#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(SimpleIndicator)
void SimpleIndicator::Reflect(engine::TypeBuilder<SimpleIndicator>& r) {
    PEL_FIELD(r, sr_back);
    PEL_FIELD(r, anim_time);
    PEL_FIELD(r, inited);
    PEL_METHOD(r, Init);
    PEL_METHOD(r, Show);
    PEL_METHOD(r, Hide);
}

void SimpleIndicator::Init() {
    inited = true;
}

void SimpleIndicator::Update() {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr)
        return;
    // Turn only about the vertical axis, as the creatures' bars do.
    transform()->LookAt(camera->transform()->position());
    // LookAt also pitches the sprite when the camera is higher or lower; keeping just the
    // resulting y angle leaves it upright, so this must follow LookAt.
    transform()->SetEulerAngles(engine::Vector3(0, transform()->eulerAngles().y, 0));
}

void SimpleIndicator::Show() {
    PEL_START_ROUTINE(cr_Show);
}

void SimpleIndicator::Hide() {
    PEL_START_ROUTINE(cr_Hide);
}

void SimpleIndicator::SetAlpha(float alpha) {
    if (engine::SpriteRenderer* back = sr_back.get())
        back->color = engine::Color(1, 1, 1, alpha);
}

engine::Routine SimpleIndicator::cr_Show() {
    return FadeIndicator(this, &SimpleIndicator::SetAlpha, anim_time, true);
}

engine::Routine SimpleIndicator::cr_Hide() {
    return FadeIndicator(this, &SimpleIndicator::SetAlpha, anim_time, false);
}

}  // namespace pelagic
