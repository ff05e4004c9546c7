/*
 * Takes the marker and the whale once at start-up, then switches the marker each frame by
 * comparing squared distances, which spares a square root.
 */
#include "creatures/WatchDistance.h"

#include "core/Sea.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(WatchDistance)
void WatchDistance::Reflect(engine::TypeBuilder<WatchDistance>& r) {
    PEL_FIELD(r, distanceToInterractSQR).AtLeast(0);
}

void WatchDistance::Start() {
    engine::Transform* t = transform();
    if (t->childCount() > 0) {
        image = t->GetChild(0)->gameObject();
        image.get()->SetActive(false);
    }
    if (IWhale* whale = Sea::whale.get())
        target = whale->transform();
}

void WatchDistance::Update() {
    engine::GameObject* marker = image.get();
    engine::Transform* whale = target.get();
    if (!marker || !whale)
        return;
    // With the default 400, a whale 19 units away gives 361 and shows the marker; at exactly 20
    // units it is hidden.
    const float d2 = (transform()->position() - whale->position()).sqrMagnitude();
    marker->SetActive(d2 < distanceToInterractSQR);
}

}  // namespace pelagic
