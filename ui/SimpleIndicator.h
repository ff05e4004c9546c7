// A world-space marker sprite that keeps turning about the vertical axis toward the camera and
// can fade in and out on game time.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class SpriteRenderer;
}

namespace pelagic {

class SimpleIndicator final : public engine::Component {
    PEL_COMPONENT(SimpleIndicator)
public:
    engine::Handle<engine::SpriteRenderer> sr_back;  // the sprite that fades; scene-set
    float anim_time{};  // seconds of game time a fade in or out takes, >= 0; scene-set
    bool inited{};

    void Init();
    // Fade the sprite in or out. Neither stops the other.
    void Show();
    void Hide();

protected:
    void Update() override;

private:
    engine::Routine cr_Show();
    engine::Routine cr_Hide();
    void SetAlpha(float alpha);
};

}  // namespace pelagic
