/*
 * Checks the windows after each frame's updates and switches every graphic on its own object to
 * match.
 */
#include "ui/ModalShade.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Graphic.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(ModalShade)
void ModalShade::Reflect(engine::TypeBuilder<ModalShade>& r) {
    PEL_FIELD(r, windows);
}

// Forces the first pass, since shading_ starts false and the graphics might otherwise stay as the
// scene left them.
void ModalShade::Start() {
    Follow(true);
}

void ModalShade::LateUpdate() {
    Follow(false);
}

// Touches its graphics only when a window opened or the last one closed.
void ModalShade::Follow(bool always) {
    bool open = false;
    for (const auto& w : windows) {
        const engine::GameObject* window = w.get();
        // A window under an inactive parent counts as closed.
        if (window != nullptr && window->activeInHierarchy()) {
            open = true;
            break;
        }
    }
    if (open == shading_ && !always)
        return;
    shading_ = open;
    for (engine::Graphic* g : gameObject()->GetComponents<engine::Graphic>())
        g->SetEnabled(open);
}

}  // namespace pelagic
