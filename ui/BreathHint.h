// A hint for a new player, the first time the whale is under water with little air left: the
// message line says to swim up and breathe. Shown once per saved game (the key-value store
// remembers it with the next save).
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace pelagic {

class Indicator;

class BreathHint final : public engine::Component {
    PEL_COMPONENT(BreathHint)
public:
    static constexpr const char* kShownKey = "Hint.Breath";

    engine::Handle<Indicator> water;  // the HUD's water bar; scene-set
    // The bar's fill (0..1) below which the air counts as little; scene-set.
    float low{};
    std::string text;  // scene-set

protected:
    void Start() override;
    void Update() override;

private:
    bool done_ = false;
};

}  // namespace pelagic
