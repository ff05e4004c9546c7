// The small health bar floating above a creature: two sprites, shown only while the creature is
// hurt, turned about the vertical axis toward the camera, faded in and out on game time.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace pelagic {

class HealthIndicator final : public engine::Component {
    PEL_COMPONENT(HealthIndicator)
public:
    engine::Handle<engine::SpriteRenderer> sr_fill;  // the coloured fill, scaled along x; scene
    engine::Handle<engine::SpriteRenderer> sr_back;  // the background; scene-set
    float anim_time{};  // seconds of game time a fade in or out takes, >= 0; scene-set
    // Taken by Init from the fill: its transform and its x scale at full health.
    engine::Handle<engine::Transform> fill_trans;
    float base_x_scale{};
    float x_scale{};
    engine::Vector3 tmp_vect{1, 1, 1};  // y and z of the fill's scale
    bool inited{};

    // Takes the fill's full-health scale and hides the background; later calls do nothing.
    void Init();
    // The fill's share of its full-health width, 0..1; below 1 shows the bar, 1 hides it.
    float value() const;
    void value(float v);
    // Fade both sprites in or out. Neither stops the other: when both run, the later write of
    // a frame wins.
    void Show();
    void Hide();

protected:
    void Update() override;

private:
    engine::Routine cr_Show();
    // Keeps the bar straight above its creature's centre however the creature is turned.
    void StandAbove(engine::Transform* t);
    engine::Routine cr_Hide();
    void SetAlpha(float alpha);

    // The bar's height over the creature's centre in the creature's own units, from the scene.
    float rest_height_{};
    bool rest_taken_ = false;
};

}  // namespace pelagic
