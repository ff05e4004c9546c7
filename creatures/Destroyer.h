// The whale's knocking volume: a trigger carried by the whale that shoves loose objects (tagged
// "IsDynamic") away with the whale's momentum, and pays for the first knock of a scoring object.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class AudioSource;
class Collider;
class Rigidbody;
}  // namespace engine

namespace pelagic {

class Destroyer final : public engine::Component {
    PEL_COMPONENT(Destroyer)
public:
    // The whale's rigid body: its speed (units/s) sets the shove; scene-set. The whale swims by
    // moving its transform, which leaves the body's velocity at rest, so the speed is the larger
    // of the body's velocity and how fast the body really moved over the last physics step.
    engine::Handle<engine::Rigidbody> playerRigidbody;
    // Shove factor: a knocked object leaves at pushPower x the whale's speed.
    float pushPower = 2.0f;
    // Linear drag (1/s, >= 0) the sea puts on a shoved object's body, so the shove dies away in
    // a few units instead of carrying it off; scene-set, 0 for none.
    float drag{};
    engine::Handle<engine::AudioSource> audioSource;  // own source, played at a paying knock

    static constexpr const char* kDynamicTag = "IsDynamic";

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    float WhaleSpeed() const;

    engine::Vector3 whale_at_;  // the body's position at the last physics step
    bool has_whale_at_ = false;
    float moved_speed_ = 0.0f;  // units/s the body moved over the last physics step
};

}  // namespace pelagic
