/*
 * Applies one fade state to two optional targets, the black overlay and the blur on the main
 * camera; either may be missing.
 */
#include "ui/ScreenFade.h"

#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenBlur.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace pelagic::screen_fade {

namespace {

// Looked up on each call, so a change of main camera is followed.
engine::ScreenBlur* MainBlur() {
    engine::Camera* cam = engine::Camera::main();
    return cam != nullptr ? cam->gameObject()->GetComponent<engine::ScreenBlur>() : nullptr;
}

}  // namespace

void Enable(engine::Image* black_screen, bool on) {
    if (engine::ScreenBlur* blur = MainBlur())
        blur->SetEnabled(on);
    if (black_screen != nullptr)
        black_screen->gameObject()->SetActive(on);
}

// Changes values only; Enable has to switch the overlay and blur on.
void Set(engine::Image* black_screen, float alpha, float blur) {
    if (black_screen != nullptr)
        black_screen->color = engine::Color(0, 0, 0, alpha);
    if (engine::ScreenBlur* b = MainBlur())
        b->blurSize = blur;
}

}  // namespace pelagic::screen_fade
