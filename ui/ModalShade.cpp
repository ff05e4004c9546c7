#include "ui/ModalShade.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Graphic.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(ModalShade)
void ModalShade::Reflect(engine::TypeBuilder<ModalShade>& r) {
    PEL_FIELD(r, windows);
}

void ModalShade::Start() {
    Follow();
}

void ModalShade::LateUpdate() {
    Follow();
}

void ModalShade::Follow() {
    bool open = false;
    for (const auto& w : windows) {
        const engine::GameObject* window = w.get();
        if (window != nullptr && window->activeInHierarchy()) {
            open = true;
            break;
        }
    }
    shading_ = open;
    for (engine::Graphic* g : gameObject()->GetComponents<engine::Graphic>())
        g->SetEnabled(open);
}

}  // namespace pelagic
