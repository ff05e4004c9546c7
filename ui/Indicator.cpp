#include "ui/Indicator.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Image.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(Indicator)
void Indicator::Reflect(engine::TypeBuilder<Indicator>& r) {
    PEL_FIELD(r, fill);
    PEL_FIELD(r, anim);
    PEL_FIELD(r, value);
    PEL_FIELD(r, panic);
}

void Indicator::Value(float v) {
    if (engine::Image* image = fill.get())
        image->fillAmount = v;
    value = v;
}

void Indicator::Panic(bool v) {
    if (v == panic)
        return;
    if (engine::Animator* a = anim.get())
        a->SetBool("LOW", v);
    panic = v;
}

}  // namespace pelagic
