// The whale's motion and combat: the stick and the dive slider, the surface as a ceiling, the jump,
// the dash and the bite, and the action buttons' energy gates. A plain part held by
// PlayerController: the component keeps every scene-set field, every name content and tests use,
// and the operations bound by name; the part does the work.
#pragma once

#include "player/WhalePart.h"

namespace pelagic {

class WhaleMotion {
public:
    explicit WhaleMotion(PlayerController& whale) : w_(whale) {}
    WhaleMotion(const WhaleMotion&) = delete;
    WhaleMotion& operator=(const WhaleMotion&) = delete;

    void Update();
    void FixedUpdate();
    void OnCollisionEnter(const engine::Collision&);
    // Grey out an action button while energy is short; free it once energy suffices and it is
    // not cooling down.
    void GateButton(CD_Button* button, int32_t energy_price);
    void Rotation(float dt);
    void Motion(float dt);
    // The lowest height the whale's centre may dive to from `at` within `drop` units without its
    // body entering the ground (sea floor, island); minus infinity over open water.
    float GroundBelow(const engine::Vector3& at, float drop) const;
    // The three action buttons.
    void Jump();
    engine::Routine cr_Jump();
    void Dash();
    engine::Routine cr_DashCD();
    void Attack();

private:
    PlayerController& w_;
};

}  // namespace pelagic
